/*
 * Tests AutomationCoercion's conversions from QVariant to whole numbers, currency, booleans and
 * text, and between QVariant and the document's Variant. Halves round to even, true becomes -1,
 * and an empty value becomes 0 or empty text. Values out of range raise 6 and unreadable text
 * raises 13.
 */
#include "Trelmo/AutomationCoercion.h"

#include "support/ErrorCapture.h"

#include <QSize>
#include <QVariant>
#include <gtest/gtest.h>

using testenv::raisedBy;

TEST(AutomationCoercion, WholeNumbersRoundHalfToEvenWithinTheirRange)
{
    struct Row {
        QVariant in;
        int32_t out;
    };
    // Halves go to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2. Text is read after trimming
    // blanks and may carry an exponent.
    for (const Row& row : {Row{2.5, 2}, Row{3.5, 4}, Row{-2.5, -2}, Row{true, -1}, Row{false, 0}, Row{QVariant(), 0},
                           Row{QStringLiteral(" 42 "), 42}, Row{QStringLiteral("1E3"), 1000}})
        EXPECT_EQ(AutomationCoercion::toLong(row.in), row.out) << row.in.toString().toStdString();

    // 2147483647.5 rounds to the even 2147483648, one past the int32 maximum.
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toLong(2147483647.5); }).number, 6);
    // 32768 is one past 32767, and toInteger refuses it.
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toInteger(32768); }).number, 6);
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toByte(-1); }).number, 6);
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toLong(QStringLiteral("twelve")); }).number, 13);
    // Currency keeps four decimals: 8.123456 is 81234.56 units, rounded to 81235.
    EXPECT_EQ(AutomationCoercion::toCurrency(8.123456).units(), 81235);
}

TEST(AutomationCoercion, BooleansAndTexts)
{
    EXPECT_TRUE(AutomationCoercion::toBoolean(QStringLiteral("TRUE")));
    EXPECT_FALSE(AutomationCoercion::toBoolean(QStringLiteral("false")));
    EXPECT_TRUE(AutomationCoercion::toBoolean(QStringLiteral("-3")));
    EXPECT_FALSE(AutomationCoercion::toBoolean(0.0));
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toBoolean(QStringLiteral("yes")); }).number, 13);

    EXPECT_EQ(AutomationCoercion::toString(true), QStringLiteral("True"));
    // The double 0.1 + 0.2 is not exactly 0.3, yet the text comes out as 0.3.
    EXPECT_EQ(AutomationCoercion::toString(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(AutomationCoercion::toString(QVariant::fromValue(Currency::fromDouble(8.25))), QStringLiteral("8.25"));
    EXPECT_EQ(AutomationCoercion::toString(QVariant()), QString());

    // The document's values pass both ways; what a document cannot hold is refused.
    for (const Variant& v : {Variant(QStringLiteral("x")), Variant(true), Variant(int16_t(3)), Variant(2.5), Variant()})
        EXPECT_EQ(AutomationCoercion::toVariant(AutomationCoercion::fromVariant(v)), v);
    // The missing marker has no QVariant form and a QSize has no document form, so both raise 13.
    EXPECT_EQ(raisedBy([] { AutomationCoercion::fromVariant(Variant::missing()); }).number, 13);
    EXPECT_EQ(raisedBy([] { AutomationCoercion::toVariant(QVariant::fromValue(QSize(1, 1))); }).number, 13);
}
