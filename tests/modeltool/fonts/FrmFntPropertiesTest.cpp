/*
 * Checks the font-properties pop-up. The static Lines builds its text lines from a character
 * collection plus three strings given by the caller. Show opens one frameless pop-up under the
 * list's current row, holding those lines. SetUp loads a language file whose ids 3001 to 3016 read
 * as "T" and the id, so each expected line can be written as the ids it uses. The pop-up test
 * fills the program-wide current font set and a six-column tree, then calls Show, current and
 * FrmOff in order; a second Show reuses the pop-up already open.
 */
#include "modeltool/fonts/FrmFntProperties.h"
#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "support/ChrCollectionFields.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestLanguageFile.h"

#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The pop-up's texts, each "T" and its id, from a language file.
class FrmFntPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need an application object, so it is made before the language file is loaded or
        // any widget is built.
        TestApplication::ensure();
        // Texts for ids 3001 to 3016 under the English entry; the file lives in the fixture's
        // temporary directory.
        const QString file = testenv::writeLanguageFile(dir.filePath(QStringLiteral("texts.txt")),
                                                        {{QStringLiteral("English"), testenv::idTexts(3001, 3016)}});
        // ASSERT stops the test here, since every expected line depends on these texts being
        // loaded.
        ASSERT_TRUE(testenv::loadLanguageFile(file));
    }

    // Three characters with codes 65 to 67, height 40 and default width 18; the device name is the
    // face name with "b" in front, so the first two lines can be told apart.
    static CChrCollection font(const QString& name, int style, uint8_t underline, uint8_t strikeout)
    {
        return ChrCollectionFields{.deviceFontName = QStringLiteral("b") + name,
                                   .fontname = name,
                                   .height = 40,
                                   .width = 0,
                                   .style = style,
                                   .underline = underline,
                                   .strikeout = strikeout,
                                   .defaultWidth = 18,
                                   .chars = {{0, 0, 65, 65}, {0, 0, 66, 66}, {0, 0, 67, 67}}}
            .make();
    }

    RegisteredLibrary library;
    QTemporaryDir dir;
};

} // namespace

TEST_F(FrmFntPropertiesTest, TheLinesNameTheFontAndShowEachEffectOnALineOfItsOwn)
{
    // Style 0 with no effects gives nine lines: name, device name, height and width (each with
    // T3007), style T3001, then the three given strings with the character count 3 before the last
    // one.
    const QStringList regular =
        FrmFntProperties::Lines(font(QStringLiteral("Sans"), 0, 0, 0), QStringLiteral("0°/180°"), QStringLiteral("12K"),
                                QStringLiteral("Numeric"));
    EXPECT_EQ(regular,
              QStringList({"T3005    Sans", "T3006    bSans", "T3008    40 T3007", "T3009    18 T3007",
                           "T3010    T3001", "T3013    0°/180°", "T3014    12K", "T3015    3", "T3016    Numeric"}));

    // Style 2 with underline adds a tenth line, T3012 alone, after the style line; the empty
    // strings still keep their own lines.
    const QStringList underlined =
        FrmFntProperties::Lines(font(QStringLiteral("Sans"), 2, 1, 0), QString(), QString(), QString());
    ASSERT_EQ(underlined.size(), 10);
    EXPECT_EQ(underlined[4], QStringLiteral("T3010    T3003"));
    EXPECT_EQ(underlined[5], QStringLiteral("T3012"));

    // Style 3 with both effects gives eleven lines, T3011 then T3012 each on its own line; a set
    // width of 25 replaces the default 18 on the width line.
    CChrCollection wide = font(QStringLiteral("Mono"), 3, 1, 1);
    wide.setFontWidth(25);
    const QStringList both = FrmFntProperties::Lines(wide, QString(), QString(), QString());
    ASSERT_EQ(both.size(), 11);
    EXPECT_EQ(both[3], QStringLiteral("T3009    25 T3007"));
    EXPECT_EQ(both[4], QStringLiteral("T3010    T3004"));
    EXPECT_EQ(both[5], QStringLiteral("T3011"));
    EXPECT_EQ(both[6], QStringLiteral("T3012"));
}

TEST_F(FrmFntPropertiesTest, ThePopUpShowsTheSelectedRowsFontUnderTheRowOnceAtATime)
{
    // The expected lines below come from set.Item(2), taken as the collection added here under
    // "b".
    CFntCollection& set = MyCommon::CurFontSet();
    set.AddItem(QStringLiteral("a"), font(QStringLiteral("Sans"), 0, 0, 0));
    set.AddItem(QStringLiteral("b"), font(QStringLiteral("Mono"), 1, 0, 1));
    QTreeWidget list;
    list.setColumnCount(6);
    // Column 1 holds the key into the font set; columns 2, 4 and 5 hold the three strings that
    // Lines receives.
    for (const char* letter : {"a", "b"}) {
        auto* row = new QTreeWidgetItem(&list);
        row->setText(1, QString::fromLatin1(letter));
        row->setText(2, QStringLiteral("90°/270°"));
        row->setText(4, QStringLiteral("7K"));
        row->setText(5, QStringLiteral("Custom"));
    }
    // Shown, so visualItemRect and mapToGlobal give real positions for the placement check.
    list.show();

    // Nothing selected: nothing opens.
    FrmFntProperties::Show(&list);
    EXPECT_EQ(FrmFntProperties::current(), nullptr);

    list.setCurrentItem(list.topLevelItem(1));
    FrmFntProperties::Show(&list);
    FrmFntProperties* popup = FrmFntProperties::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    // The text box's plain text, split into lines with empty ones dropped, must equal what Lines
    // gives for the same font and row strings.
    const QStringList lines = popup->Text1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, FrmFntProperties::Lines(*set.Item(2), QStringLiteral("90°/270°"), QStringLiteral("7K"),
                                             QStringLiteral("Custom")));
    const QRect row = list.visualItemRect(list.topLevelItem(1));
    // The pop-up sits 6 pixels in from the row's left edge and one pixel below its bottom, mapped
    // to global coordinates through the viewport.
    EXPECT_EQ(popup->pos(), list.viewport()->mapToGlobal(QPoint(row.left() + 6, row.bottom() + 1)));

    // Showing it again only brings it to the front.
    list.setCurrentItem(list.topLevelItem(0));
    FrmFntProperties::Show(&list);
    EXPECT_EQ(FrmFntProperties::current(), popup);

    // FrmOff closes the pop-up and clears current; calling it again with nothing open must not
    // fail.
    FrmFntProperties::FrmOff();
    EXPECT_EQ(FrmFntProperties::current(), nullptr);
    FrmFntProperties::FrmOff();
}
