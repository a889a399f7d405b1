#pragma once

#include "Trelmo/Currency.h"
#include "platform/base/Variant.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

// The automation world's conversions between value kinds, as a late-bound call applies them to its arguments:
// numbers round half to even into whole types (error 6 when out of range), True is -1, texts convert when they
// read as numbers or as True/False (error 13 otherwise), an empty value is 0, "" or False.
// Values travel as QVariant (the meta-object system's value); an invalid QVariant is the empty value.
class AutomationCoercion {
public:
    static int32_t toLong(const QVariant& value);
    static int16_t toInteger(const QVariant& value);
    static uint8_t toByte(const QVariant& value);
    static double toDouble(const QVariant& value);
    static float toSingle(const QVariant& value);
    static Currency toCurrency(const QVariant& value);
    static bool toBoolean(const QVariant& value);
    static QString toString(const QVariant& value);

    // The value converted to the given type; a type without a conversion here takes only a value of its own type
    // (error 13 otherwise).
    static QVariant toType(const QVariant& value, QMetaType target);

    // Between the document model's value and QVariant. A value the document cannot hold raises error 13.
    static QVariant fromVariant(const Variant& value);
    static Variant toVariant(const QVariant& value);

private:
    static double numberOf(const QVariant& value);
    static double wholeNumberOf(const QVariant& value, double lowest, double highest);
};
