/*
 * Checks HelpPopup's static converters, which turn a "family, size, character set, styles" text
 * into a QFont and a colour value into a QColor, then builds one popup and checks its text and
 * margins.
 */
#include "Trelmo/HelpPopup.h"
#include "support/TestApplication.h"

#include <QFont>
#include <QLayout>
#include <gtest/gtest.h>

TEST(HelpPopup, FontTextsAndColourValues)
{
    TestApplication::ensure();
    const QFont font = HelpPopup::fontOf(QStringLiteral("DejaVu Sans, 12, ascii, Bold Underline"));
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold() && font.underline() && !font.italic());
    const QFont plain = HelpPopup::fontOf(QStringLiteral("Arial, 10, ascii, "));
    EXPECT_FALSE(plain.bold() || plain.italic() || plain.underline());
    // A size that is not a number still leaves a positive point size.
    EXPECT_GT(HelpPopup::fontOf(QStringLiteral("Arial, huge, ascii")).pointSizeF(), 0);

    // Colour values keep red in the low byte.
    EXPECT_EQ(HelpPopup::colorOf(0x00336699), QColor(0x99, 0x66, 0x33));

    HelpPopup::Style style;
    style.margins = QMargins(2, -1, 6, -1);
    HelpPopup popup(QStringLiteral("Some help"), QPoint(5, 7), style, nullptr);
    EXPECT_EQ(popup.text(), QStringLiteral("Some help"));
    // Margins of -1 are filled in by the popup; the test expects 8 for top and bottom, while 2 and
    // 6 are kept.
    EXPECT_EQ(popup.layout()->contentsMargins(), QMargins(2, 8, 6, 8));
}
