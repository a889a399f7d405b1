#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <variant>

// The value of a document node or attribute and of the suite's optional arguments: it keeps the kind it was
// stored with (no conversion on store), and has a "missing" kind for an omitted optional argument.
// Kind numbers follow the classic variant type codes so that callers can ask "is it a string?" by number.
class Variant {
public:
    enum class Type : int {
        Empty = 0,
        Null = 1,
        Integer = 2, // 16-bit
        Long = 3,    // 32-bit
        Single = 4,
        Double = 5,
        String = 8,
        Missing = 10, // an omitted optional argument
        Boolean = 11,
        Byte = 17,
    };

    struct MissingTag {};
    struct NullTag {};

    Variant() = default; // Empty
    Variant(MissingTag) : v_(MissingTag{}) {}
    Variant(NullTag) : v_(NullTag{}) {}
    Variant(bool b) : v_(b) {}
    Variant(uint8_t b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t i) : v_(i) {}
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(const QString& s) : v_(s) {}
    Variant(QString&& s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(QString::fromLatin1(s)) {}

    static Variant missing() { return Variant(MissingTag{}); }
    static Variant null() { return Variant(NullTag{}); }

    Type type() const;
    bool isMissing() const { return type() == Type::Missing; }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isNumeric() const; // Byte, Integer, Long, Single, Double

    // Raw access; the caller checks the kind first (a wrong kind raises error 13, type mismatch).
    const QString& stringValue() const;
    bool boolValue() const;
    double numberValue() const;

    // The text the language runtime's conversion gives, with decimalSeparator for numbers:
    // Empty and Null give "", Booleans "True"/"False", numbers up to 15 significant digits.
    // Missing raises error 13.
    QString toText(QChar decimalSeparator = QLatin1Char('.')) const;

    bool operator==(const Variant& other) const { return v_ == other.v_; }
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    friend bool operator==(const MissingTag&, const MissingTag&) { return true; }
    friend bool operator==(const NullTag&, const NullTag&) { return true; }
    std::variant<std::monostate, NullTag, MissingTag, bool, uint8_t, int16_t, int32_t, float, double, QString> v_;
};

// The text of a number as the language runtime writes it: at most 15 significant digits, no trailing zeros,
// exponent form ("1E+20", "1E-05") outside the plain range, the given decimal separator.
QString NumberToText(double value, QChar decimalSeparator = QLatin1Char('.'));

Q_DECLARE_METATYPE(Variant)
