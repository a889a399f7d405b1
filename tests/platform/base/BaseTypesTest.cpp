/*
 * Checks the platform's base value types: the single-byte code page's decode and encode, Variant's
 * kinds and text forms, the keyed Collection with its positions and error numbers, and ComError's
 * standard texts. Each test builds its values directly and compares them with fixed expectations,
 * with errorOf reading the number of the error a call raises.
 */
#include "platform/base/Collection.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Variant.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode)
{
    // All 256 byte values in order, so each decoded character can be indexed by the byte it came
    // from.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1252::decode(all);
    // 0x80 is remapped to U+20AC, while 0x81 keeps its own value and 0xE4 matches Latin-1;
    // encoding the whole text must then give back every byte unchanged.
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(text[0xE4], QChar(0xE4));
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, CharactersOutsideThePageBecomeQuestionMarks)
{
    // U+0416 has no byte in the page and becomes '?', while U+20AC encodes back to 0x80.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("a\u0416\u20ACb")), QByteArray("a?\x80" "b"));
}

TEST(Cp1252, StringValuesEndAtTheirFirstNul)
{
    // The embedded NUL ends the string, so "tail" is dropped; text with no NUL is taken whole, and
    // encodeWithNul always appends one zero byte, even to empty text.
    EXPECT_EQ(Cp1252::decodeToNul(QByteArray("a\x80\0tail", 7)), QString::fromUtf8("a\u20AC"));
    EXPECT_EQ(Cp1252::decodeToNul(QByteArray("no end")), QStringLiteral("no end"));
    EXPECT_EQ(Cp1252::decodeToNul(QByteArray()), QString());
    EXPECT_EQ(Cp1252::encodeWithNul(QString::fromUtf8("\u20AC")), QByteArray("\x80\0", 2));
    EXPECT_EQ(Cp1252::encodeWithNul(QString()), QByteArray(1, '\0'));
}

TEST(Variant, KindsAndTexts)
{
    struct Case {
        Variant v;
        Variant::Type type;
        QString text;
    };
    // Doubles print with no trailing ".0" and switch to an exponent with a sign and at least two
    // digits for large and small magnitudes, as in 1E+20 and 1E-05; a float 0.1 prints as 0.1, not
    // with its binary rounding.
    const Case cases[] = {
        {Variant(), Variant::Type::Empty, ""},
        {Variant::null(), Variant::Type::Null, ""},
        {Variant(true), Variant::Type::Boolean, "True"},
        {Variant(false), Variant::Type::Boolean, "False"},
        {Variant(int16_t(-3)), Variant::Type::Integer, "-3"},
        {Variant(int32_t(70000)), Variant::Type::Long, "70000"},
        {Variant(10.0), Variant::Type::Double, "10"},
        {Variant(1.5), Variant::Type::Double, "1.5"},
        {Variant(0.1), Variant::Type::Double, "0.1"},
        {Variant(1e20), Variant::Type::Double, "1E+20"},
        {Variant(1e-5), Variant::Type::Double, "1E-05"},
        {Variant(float(0.1f)), Variant::Type::Single, "0.1"},
        {Variant(QStringLiteral("x")), Variant::Type::String, "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.text.toStdString();
        EXPECT_EQ(c.v.toText(), c.text);
    }
    // toText takes the decimal separator to print, here a comma.
    EXPECT_EQ(Variant(1.5).toText(QLatin1Char(',')), QStringLiteral("1,5"));
    EXPECT_TRUE(Variant::missing().isMissing());
    // A missing value is recognised by isMissing, and asking for its text throws ComError instead
    // of giving an empty string.
    EXPECT_THROW(Variant::missing().toText(), ComError);
}

TEST(Collection, PositionsKeysAndErrors)
{
    // Keys match without regard to case and positions start at 1: adding "A" beside "a" raises
    // 457, positions 0 and 4 raise 9, an unknown key raises 5, and none of these failures changes
    // the count.
    Collection<int> c;
    c.add(1, QStringLiteral("a"));
    c.add(2);
    c.add(3, QStringLiteral("Key"));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(2), 2);
    EXPECT_EQ(c.item(QStringLiteral("KEY")), 3);
    // A Variant holding an integer selects by position, like a plain int.
    EXPECT_EQ(c.item(Variant(int16_t(1))), 1);

    EXPECT_EQ(errorOf([&] { c.add(9, QStringLiteral("A")); }), 457);
    EXPECT_EQ(errorOf([&] { c.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(4); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("none")); }), 5);
    EXPECT_EQ(c.count(), 3);

    // Removing shifts later items down: once "a" goes, 2 is at position 1 and 3 at 2, and the
    // freed key "a" can be added again.
    c.remove(QStringLiteral("a"));
    EXPECT_EQ(c.item(1), 2);
    EXPECT_EQ(c.item(2), 3);
    c.add(4, QStringLiteral("a"));
    EXPECT_EQ(c.item(3), 4);
    c.remove(2);
    EXPECT_EQ(c.item(2), 4);
    c.clear();
    EXPECT_EQ(c.count(), 0);
}

TEST(Collection, CopiesAndMovesKeepTheirOwnIndexes)
{
    Collection<int> a;
    a.add(1, QStringLiteral("one"));
    a.add(2, QStringLiteral("two"));
    // The copy gets its own key index, so removing from one leaves the other's keys intact; the
    // moved-from collection is left empty.
    Collection<int> b = a;
    a.remove(QStringLiteral("one"));
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(b.item(QStringLiteral("ONE")), 1);
    b.remove(QStringLiteral("two"));
    EXPECT_EQ(a.item(QStringLiteral("two")), 2);
    Collection<int> c = std::move(b);
    EXPECT_EQ(c.item(1), 1);
    EXPECT_EQ(b.count(), 0);
    c = a;
    EXPECT_EQ(c.item(QStringLiteral("two")), 2);
}

TEST(ComError, RuntimeErrorsCarryTheRuntimesTexts)
{
    struct Case {
        int32_t number;
        const char* text;
    };
    const Case cases[] = {
        {ErrorNumbers::PathNotFound, "Path not found"},
        {ErrorNumbers::InvalidPropertyValue, "Invalid property value"},
        {ErrorNumbers::ReadOnlyProperty, "Set not supported (read-only property)"},
        {ErrorNumbers::NotSupported, "Object doesn't support this property or method"},
        {ErrorNumbers::TypeMismatch, "Type mismatch"},
    };
    for (const Case& c : cases) {
        // standard fills in the description from the error number alone and keeps the source it
        // was given.
        const ComError e = ComError::standard(c.number, QStringLiteral("Src"));
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.source(), QStringLiteral("Src"));
        EXPECT_EQ(e.description(), QLatin1String(c.text)) << c.number;
    }
}
