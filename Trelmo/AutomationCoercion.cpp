/*
 * Converts values travelling as QVariant into the fixed kinds an automation call expects, and
 * between QVariant and the document model's Variant. Every numeric target goes through numberOf,
 * which reduces any accepted value to a double. The whole-number targets then round it with
 * wholeNumberOf and check the target's range. A Variant inside a QVariant is first unwrapped
 * through fromVariant, so its Null and Missing kinds raise a type mismatch wherever they meet a
 * conversion. toType picks one of these conversions by the target's meta type.
 */
#include "Trelmo/AutomationCoercion.h"

#include "platform/base/ComError.h"
#include "platform/base/NumericText.h"
#include "platform/system/SystemLocale.h"

#include <cmath>
#include <limits>

namespace {
[[noreturn]] void typeMismatch()
{
    throw ComError::standard(ErrorNumbers::TypeMismatch);
}

// True when the QVariant wraps the document model's Variant rather than a plain Qt value.
bool isVariant(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Variant>();
}

bool isEnumeration(const QVariant& value)
{
    return value.metaType().flags().testFlag(QMetaType::IsEnumeration);
}
} // namespace

double AutomationCoercion::numberOf(const QVariant& value)
{
    // The empty value counts as 0.
    if (!value.isValid())
        return 0;
    if (isVariant(value))
        return numberOf(fromVariant(value.value<Variant>()));
    // An enumeration counts as its underlying integer.
    if (isEnumeration(value))
        return static_cast<double>(value.toLongLong());
    switch (value.metaType().id()) {
    // True is -1, all bits set, as the automation world counts it.
    case QMetaType::Bool: return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QString: {
        const QString text = value.toString();
        // Text becomes a number only when the locale says it reads as one: "12" gives 12, while
        // "abc" raises a type mismatch.
        if (!SystemLocale::isNumeric(text))
            typeMismatch();
        return NumericText::Val(text);
    }
    default:
        // Currency has no fixed meta type id, so it is matched by its registered type.
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toDouble();
        typeMismatch();
    }
}

double AutomationCoercion::wholeNumberOf(const QVariant& value, double lowest, double highest)
{
    // std::nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    const double rounded = std::nearbyint(numberOf(value));
    // The test is negated so that NaN, which fails both comparisons, also raises overflow.
    if (!(rounded >= lowest && rounded <= highest))
        throw ComError::standard(ErrorNumbers::Overflow);
    return rounded;
}

int32_t AutomationCoercion::toLong(const QVariant& value)
{
    return static_cast<int32_t>(
        wholeNumberOf(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t AutomationCoercion::toInteger(const QVariant& value)
{
    return static_cast<int16_t>(wholeNumberOf(value, -32768, 32767));
}

// For example, 254.5 rounds to 254 and is kept, while 255.5 rounds to 256 and overflows.
uint8_t AutomationCoercion::toByte(const QVariant& value)
{
    return static_cast<uint8_t>(wholeNumberOf(value, 0, 255));
}

double AutomationCoercion::toDouble(const QVariant& value)
{
    return numberOf(value);
}

float AutomationCoercion::toSingle(const QVariant& value)
{
    const double d = numberOf(value);
    // Only finite values are checked, so a finite double past the float range raises overflow
    // rather than turning into infinity.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw ComError::standard(ErrorNumbers::Overflow);
    return static_cast<float>(d);
}

Currency AutomationCoercion::toCurrency(const QVariant& value)
{
    // A Currency argument is returned as it is, without a trip through double.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    return Currency::fromDouble(numberOf(value));
}

bool AutomationCoercion::toBoolean(const QVariant& value)
{
    // The unwrapped value is tested again, so a wrapped text or number follows the same rules.
    if (isVariant(value))
        return toBoolean(fromVariant(value.value<Variant>()));
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    // Text is compared trimmed and regardless of case, so " true " is True. Other text falls
    // through to numberOf and must read as a number.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Any non-zero number is True; the empty value gives 0 and so False.
    return numberOf(value) != 0;
}

QString AutomationCoercion::toString(const QVariant& value)
{
    // The empty value converts to the empty text.
    if (!value.isValid())
        return QString(QLatin1String(""));
    if (isVariant(value))
        return toString(fromVariant(value.value<Variant>()));
    switch (value.metaType().id()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // A Single is formatted by Variant's own text rule rather than as a widened double.
    case QMetaType::Float: return Variant(value.value<float>()).toText(SystemLocale::decimalSeparator());
    // Every other kind is reduced to a number first. A Currency therefore prints as its double
    // value, and a kind with no number raises a type mismatch.
    default: return NumberToText(numberOf(value), SystemLocale::decimalSeparator());
    }
}

QVariant AutomationCoercion::toType(const QVariant& value, QMetaType target)
{
    switch (target.id()) {
    case QMetaType::Int: return QVariant::fromValue(toLong(value));
    case QMetaType::Short: return QVariant::fromValue(toInteger(value));
    case QMetaType::UChar: return QVariant::fromValue(toByte(value));
    case QMetaType::Double: return QVariant::fromValue(toDouble(value));
    case QMetaType::Float: return QVariant::fromValue(toSingle(value));
    case QMetaType::Bool: return QVariant::fromValue(toBoolean(value));
    case QMetaType::QString: return QVariant::fromValue(toString(value));
    case QMetaType::QVariant: return value;
    case QMetaType::UInt: {
        // An unsigned 32-bit value (a colour) takes a Long's bits as they are.
        if (value.metaType().id() == QMetaType::UInt)
            return value;
        // A negative Long keeps its bits: -1 becomes 4294967295.
        return QVariant::fromValue(static_cast<uint32_t>(toLong(value)));
    }
    default: break;
    }
    if (target == QMetaType::fromType<Currency>())
        return QVariant::fromValue(toCurrency(value));
    // A Variant target keeps a wrapped Variant unchanged and converts a plain value with
    // toVariant.
    if (target == QMetaType::fromType<Variant>())
        return QVariant::fromValue(isVariant(value) ? value.value<Variant>() : toVariant(value));
    if (target.flags().testFlag(QMetaType::IsEnumeration)) {
        QVariant converted = QVariant::fromValue(toLong(value));
        // The whole number is handed to Qt's own conversion into the enumeration; when Qt refuses,
        // the result is a type mismatch.
        if (converted.convert(target))
            return converted;
        typeMismatch();
    }
    // Any other type is accepted only when the value already has exactly that type, and it then
    // passes through unchanged.
    if (value.metaType() == target)
        return value;
    typeMismatch();
}

QVariant AutomationCoercion::fromVariant(const Variant& value)
{
    switch (value.type()) {
    // Empty maps to the invalid QVariant, which the converters above read as 0, "" or False.
    case Variant::Type::Empty: return QVariant();
    case Variant::Type::Boolean: return QVariant::fromValue(value.boolValue());
    // numberValue is narrowed to the kind's own C++ type, so the QVariant carries that kind's meta
    // type.
    case Variant::Type::Byte: return QVariant::fromValue(static_cast<uint8_t>(value.numberValue()));
    case Variant::Type::Integer: return QVariant::fromValue(static_cast<int16_t>(value.numberValue()));
    case Variant::Type::Long: return QVariant::fromValue(static_cast<int32_t>(value.numberValue()));
    case Variant::Type::Single: return QVariant::fromValue(static_cast<float>(value.numberValue()));
    case Variant::Type::Double: return QVariant::fromValue(value.numberValue());
    case Variant::Type::String: return QVariant::fromValue(value.stringValue());
    default: typeMismatch(); // Null and Missing convert to nothing
    }
}

Variant AutomationCoercion::toVariant(const QVariant& value)
{
    if (!value.isValid())
        return Variant();
    if (isVariant(value))
        return value.value<Variant>();
    // An enumeration is carried as a Long.
    if (isEnumeration(value))
        return Variant(static_cast<int32_t>(value.toLongLong()));
    switch (value.metaType().id()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::UChar: return Variant(value.value<uint8_t>());
    case QMetaType::Short: return Variant(value.value<int16_t>());
    case QMetaType::Int: return Variant(value.value<int32_t>());
    case QMetaType::Float: return Variant(value.value<float>());
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QString: return Variant(value.toString());
    default: break;
    }
    // A Currency is carried as a Double.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return Variant(value.value<Currency>().toDouble());
    typeMismatch();
}
