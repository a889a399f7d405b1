/*
 * Tests NumericText's two readers of numbers in text: IsNumeric, which judges a whole string under
 * a given decimal and group separator, and Val, which reads only the leading number and always
 * uses a point. One case table drives IsNumeric under English and German separators; Val gets its
 * own table and an overflow check.
 */
#include "platform/base/NumericText.h"

#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

namespace {
struct NumericCase {
    const char* text;
    bool english; // decimal ".", group ","
    bool german;  // decimal ",", group "."
};

// A group separator may repeat and stand anywhere after the first digit, so "1,,2" and "1.2.3"
// pass where they are the group sign; "&" with no letter reads octal, so "&18" fails; hex and
// octal take at most 32 bits and no sign.
const NumericCase kNumericCases[] = {
    {"12", true, true},
    {" 12\t", true, true},
    {"-1.5", true, true}, // German: "." is a group separator
    {"+.5", true, false},
    {"1.", true, true},
    {"1,5", true, true},
    {"1,000.25", true, false},
    {"1.000,25", false, true},
    {"1,,2", true, false},
    {",1", false, true},
    {".", false, false},
    {"", false, false},
    {"  ", false, false},
    {"-", false, false},
    {"1e5", true, true},
    {"1E+05", true, true},
    {"2d-3", true, true},
    {"1e", false, false},
    {"1e+", false, false},
    {"1e400", false, false},
    {"&H1F", true, true},
    {"&hff", true, true},
    {"&O17", true, true},
    {"&17", true, true},
    {"&18", false, false},
    {"&H", false, false},
    {"&HFFFFFFFF", true, true},
    {"&H100000000", false, false},
    {"-&H1", false, false},
    {"abc", false, false},
    {"12abc", false, false},
    {"1 2", false, false},
    {"--1", false, false},
    {"1-", false, false},
    {"1.2.3", false, true},
    {"\xd9\xa3", false, false}, // Arabic-Indic digit (as Latin-1 bytes: not a digit either way)
};
} // namespace

TEST(NumericText, IsNumericFollowsTheLocaleSeparators)
{
    for (const auto& c : kNumericCases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(NumericText::IsNumeric(text, QLatin1Char('.'), QLatin1Char(',')), c.english) << c.text;
        EXPECT_EQ(NumericText::IsNumeric(text, QLatin1Char(','), QLatin1Char('.')), c.german) << c.text;
    }
    // A digit outside ASCII is rejected even though Unicode counts it as a digit.
    EXPECT_FALSE(NumericText::IsNumeric(QString(QChar(0x0663)), QLatin1Char('.'), QLatin1Char(',')));
}

TEST(NumericText, ValReadsTheLeadingNumberWithAPoint)
{
    // Val skips all whitespace, even between digits, stops at the first character that cannot go
    // on, and gives 0 when no number starts; a hex value that fits in 16 bits reads as signed
    // 16-bit, else as signed 32-bit, so &HFFFF is -1 but &H10000 is 65536.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"  -12.5abc", -12.5},
        {"1 2\t3\n4", 1234},
        {"- 7", -7},
        {"1,5", 1},
        {"1.5e2", 150},
        {"1D2", 100},
        {"1e", 1},
        {"1e+x", 1},
        {".5", 0.5},
        {"-.", 0},
        {"", 0},
        {"abc", 0},
        {"--1", 0},
        {"1e-400", 0},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&O17", 15},
        {"&17", 15},
        {"&H1Fzz", 31},
        {"&H", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NumericText::Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumericText, ValOverflowRaisesError6)
{
    // Eleven octal digits need 33 bits, past the 32 that hex and octal may take.
    for (const char* text : {"1e400", "-1e309", "&H100000000", "&O77777777777"})
        EXPECT_EQ(testenv::raisedBy([&] { NumericText::Val(QString::fromLatin1(text)); }).number, 6) << text;
}
