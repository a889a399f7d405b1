/*
 * Pins how MyCommon's helpers turn text into fixed byte fields and size texts. FaceNameToBytes
 * must zero-fill its span, cut long names so that a NUL always fits, and never write past the
 * span. StringToBytes copies character codes and leaves the rest of the buffer alone, but raises a
 * ComError before writing when the text is empty or too long. FormatSizeValue is checked against a
 * table of values and units.
 */
#include "modeltool/common/MyCommon.h"
#include "platform/base/ComError.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

using MyCommon::FaceNameToBytes;
using MyCommon::FormatSizeValue;
using MyCommon::StringToBytes;

namespace {
// Runs f and returns the number of the ComError it throws, or 0 when it returns normally;
// exceptions of other types pass through to the test.
int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(FaceNameToBytes, FillsTheFieldAndAlwaysEndsInNul)
{
    std::array<uint8_t, 32> field;
    // The 0xFF prefill shows that every byte after the name is written as zero, not just left as
    // it was.
    field.fill(0xFF);
    FaceNameToBytes(field, QStringLiteral("Arial"));
    const std::array<uint8_t, 5> arial = {65, 114, 105, 97, 108};
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(field[i], i < 5 ? arial[i] : 0) << i;

    // A name longer than the field: 31 characters, the NUL, and nothing written beyond.
    std::array<uint8_t, 40> buffer;
    buffer.fill(0xEE);
    // The span covers 32 of 40 bytes. Only 31 characters fit before the NUL, so the trailing € is
    // never reached, and the 0xEE bytes from index 32 on show that nothing is written outside the
    // span.
    FaceNameToBytes(std::span<uint8_t>(buffer.data(), 32), QString(40, QLatin1Char('x')) + QChar(0x20AC));
    for (size_t i = 0; i < 31; ++i)
        EXPECT_EQ(buffer[i], 'x');
    EXPECT_EQ(buffer[31], 0);
    for (size_t i = 32; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << i;

    // Ä keeps its Latin-1 code, € is expected as 0x80, and the NUL lands at index 3, over what the
    // earlier name left there.
    FaceNameToBytes(field, QString::fromUtf8("\u00C4r\u20AC"));
    EXPECT_EQ(field[0], 0xC4);
    EXPECT_EQ(field[2], 0x80);
    EXPECT_EQ(field[3], 0);
}

TEST(StringToBytes, CopiesEightBitCodesAndLeavesTheRest)
{
    QByteArray buf(4, '\0');
    StringToBytes(buf, QStringLiteral("EI\r\n"));
    EXPECT_EQ(buf, QByteArray("EI\r\n"));

    std::array<uint8_t, 6> bigger;
    // The 0xAA fill shows that, unlike FaceNameToBytes, the bytes after the text are not cleared.
    bigger.fill(0xAA);
    StringToBytes(bigger, QString::fromUtf8("U\u00E9"));
    EXPECT_EQ(bigger[0], 'U');
    EXPECT_EQ(bigger[1], 0xE9);
    for (size_t i = 2; i < bigger.size(); ++i)
        EXPECT_EQ(bigger[i], 0xAA);
}

TEST(StringToBytes, EmptyTextOrShortBufferRaiseBeforeWriting)
{
    QByteArray buf("abc");
    EXPECT_EQ(errorOf([&] { StringToBytes(buf, QString()); }), ErrorNumbers::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { StringToBytes(buf, QStringLiteral("WXYZ")); }), ErrorNumbers::SubscriptOutOfRange);
    // Both failures leave buf unchanged, so the checks run before any byte is copied; the
    // empty-text call on an empty buffer below shows that the empty check comes before the length
    // check.
    EXPECT_EQ(buf, QByteArray("abc"));
    QByteArray none;
    EXPECT_EQ(errorOf([&] { StringToBytes(none, QStringLiteral("N")); }), ErrorNumbers::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { StringToBytes(none, QString()); }), ErrorNumbers::InvalidProcedureCall);
}

TEST(FormatSizeValue, PadsShortTextsForTheUnit)
{
    struct Case {
        double value;
        int16_t unit;
        const char* expected;
    };
    // Unit 3 gives one decimal place and unit 4 gives two, except that 100 under unit 3 stays a
    // bare "100".
    const Case cases[] = {
        {8, 3, "8.0"},     {8, 4, "8.00"},   {0.5, 4, "0.50"},  {0.5, 3, "0.5"},   {10.5, 3, "10.5"},
        {12.5, 3, "12.5"}, {0.1, 4, "0.10"}, {0.15, 4, "0.15"}, {1, 4, "1.00"},    {10, 3, "10.0"},
        {10, 4, "10.00"},  {100, 3, "100"},  {1.25, 4, "1.25"}, {0.05, 4, "0.05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSizeValue(c.value, c.unit), QLatin1String(c.expected)) << c.value << " unit " << c.unit;
}
