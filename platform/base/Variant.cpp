/*
 * Reads the kind and value out of the std::variant and turns values into text. type() maps each
 * alternative's index to the classic type code, so its cases must follow the order of the
 * alternatives in the header. The accessors and toText() dispatch on type(). NumberToText formats
 * with std::to_chars, which ignores the locale, and then puts in the caller's decimal separator.
 */
#include "platform/base/Variant.h"

#include "platform/base/ComError.h"

#include <charconv>
#include <cmath>

Variant::Type Variant::type() const
{
    // Any index past 8 reads as String, which is index 9 among the alternatives.
    switch (v_.index()) {
    case 0: return Type::Empty;
    case 1: return Type::Null;
    case 2: return Type::Missing;
    case 3: return Type::Boolean;
    case 4: return Type::Byte;
    case 5: return Type::Integer;
    case 6: return Type::Long;
    case 7: return Type::Single;
    case 8: return Type::Double;
    default: return Type::String;
    }
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double: return true;
    default: return false;
    }
}

const QString& Variant::stringValue() const
{
    if (const auto* s = std::get_if<QString>(&v_))
        return *s;
    throw ComError::standard(ErrorNumbers::TypeMismatch);
}

bool Variant::boolValue() const
{
    if (const auto* b = std::get_if<bool>(&v_))
        return *b;
    throw ComError::standard(ErrorNumbers::TypeMismatch);
}

double Variant::numberValue() const
{
    switch (type()) {
    case Type::Byte: return std::get<uint8_t>(v_);
    case Type::Integer: return std::get<int16_t>(v_);
    case Type::Long: return std::get<int32_t>(v_);
    case Type::Single: return std::get<float>(v_);
    case Type::Double: return std::get<double>(v_);
    default: throw ComError::standard(ErrorNumbers::TypeMismatch);
    }
}

QString Variant::toText(QChar decimalSeparator) const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null: return QString();
    case Type::Missing: throw ComError::standard(ErrorNumbers::TypeMismatch);
    case Type::Boolean: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::String: return std::get<QString>(v_);
    case Type::Single: {
        // Singles carry 7 significant digits.
        char buf[64];
        // A float widened to double keeps its binary tail: 0.1f is 0.100000001490116 at 15 digits.
        // Rounding to 7 digits and reading that back gives 0.1, which NumberToText writes as
        // "0.1".
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::get<float>(v_)),
                                       std::chars_format::general, 7).ptr;
        double rounded = 0;
        std::from_chars(buf, end, rounded);
        return NumberToText(rounded, decimalSeparator);
    }
    default: return NumberToText(numberValue(), decimalSeparator);
    }
}

QString NumberToText(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Answered before to_chars, so that negative zero gives "0" rather than "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Formatted without the process locale, which a Qt application sets from the environment.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    // toUpper turns to_chars' exponent letter to upper case, so "1e+20" becomes "1E+20".
    QString text = QString::fromLatin1(buf, end - buf).toUpper();
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}
