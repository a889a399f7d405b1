/*
 * Drives the FrmCharSet character picker through mouse events on its grid widget and clicks on its
 * buttons. The checks cover what it writes into MyCommon's current font definition, range name and
 * range code, and how it updates the main window's range list. SetUp loads page 437 into
 * MyCommon::CodeTable and builds a six-entry combo box whose click handler records each chosen
 * index. picker() builds the form over that list and calls Load, which a test needs before it uses
 * the form. Cells are 23 pixels square, 14 to a row, starting at printer code 32.
 */
#include "modeltool/fonts/FrmCharSet.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/forms/Ctl.h"
#include "support/TestApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fill colours of a chosen cell and an unchosen cell in the grid image.
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);

// The picker over a code table, with the main window's range list beside it (entries 0 to 5, its choices
// counted).
class FrmCharSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        // The full 224-entry table; individual tests may replace it with the ASCII form.
        useTable(437, CodePages::TableSize);
        rangeList = std::make_unique<QComboBox>();
        for (int i = 0; i < 6; ++i)
            Ctl::addItem(rangeList.get(), QString::number(i));
        // Records the list's index whenever its click handler fires, so tests can see whether the
        // picker switched the main window's range.
        Ctl::onClick(rangeList.get(), [this] { rangeChoices.push_back(rangeList->currentIndex()); });
    }

    static void useTable(int32_t codePage, int32_t size)
    {
        // Replaces the shared code table that the picker reads; size picks the full or the ASCII
        // length.
        MyCommon::CodeTable = CodePages::values(CodePages::text(codePage), size);
    }

    std::unique_ptr<FrmCharSet> picker()
    {
        auto form = std::make_unique<FrmCharSet>(QStringLiteral("US DOS 437"), rangeList.get());
        form->Load();
        return form;
    }

    // The centre of the cell of a printer code in the 23-pixel grid.
    static QPoint cellOf(int code)
    {
        // Example: A is code 65, index 33, which is column 5 and row 2, so its centre is (126,
        // 57).
        const int index = code - 32;
        return {(index % 14) * 23 + 11, (index / 14) * 23 + 11};
    }
    static QColor cellColour(const FrmCharSet& form, int code)
    {
        const QPoint centre = cellOf(code);
        // Reads the image 9 pixels up and left of the centre, near the cell's corner, to get the
        // cell's fill colour.
        return form.gridImage().pixelColor(centre.x() - 9, centre.y() - 9);
    }
    static void press(FrmCharSet& form, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(form.Picture1, button, Qt::NoModifier, at);
    }
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Builds the event by hand, so a press, a move and a release can each be sent with buttons
        // held, which a single mouseClick cannot do.
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<QComboBox> rangeList;
    std::vector<int> rangeChoices;
};

} // namespace

TEST_F(FrmCharSetTest, AClickTogglesACharacterAndMakesTheRangeCustom)
{
    const auto form = picker();
    EXPECT_EQ(form->cellWidth(), 23);
    EXPECT_EQ(form->cellHeight(), 23);
    EXPECT_EQ(form->TxtCodePage->text(), QStringLiteral("US DOS 437"));
    EXPECT_TRUE(form->BtExtended->isEnabled());
    EXPECT_TRUE(form->Picture2->isHidden());
    const CChrCollection& def = MyCommon::CurFontDef();

    press(*form, cellOf('A'));
    ASSERT_EQ(def.Count(), 1);
    const CPoint& a = def.GetItem(1);
    EXPECT_EQ(a.CurNumber(), 'A');
    EXPECT_EQ(a.UnicodeNumber(), 'A');
    EXPECT_EQ(a.X(), 5);
    EXPECT_EQ(a.Y(), 2);
    EXPECT_EQ(cellColour(*form, 'A'), Blue);
    // Any toggle turns the range into the custom one with code 235.
    EXPECT_EQ(MyCommon::RangeName, QStringLiteral("Custom"));
    EXPECT_EQ(MyCommon::RangeCode, 235);

    // The middle button toggles too; the right one only shows the magnifier.
    press(*form, cellOf(0xE1), Qt::MiddleButton);
    EXPECT_TRUE(def.FindItem(0xE1));
    EXPECT_EQ(def.GetItem(2).UnicodeNumber(), 0x00DF); // code 225 of page 437
    press(*form, cellOf('B'), Qt::RightButton);
    EXPECT_FALSE(def.FindItem('B'));

    press(*form, cellOf('A'));
    press(*form, cellOf(0xE1));
    EXPECT_EQ(def.Count(), 0);
    EXPECT_EQ(cellColour(*form, 'A'), White);
    // Removing the last character also clears the range name and text.
    EXPECT_EQ(MyCommon::RangeName, QString());
    EXPECT_EQ(MyCommon::RangeText, QString());
}

TEST_F(FrmCharSetTest, AClickOnTheGridsFarEdgeStaysInTheLastColumnAndRow)
{
    // The grid box is a few pixels wider and taller than 14 by 16 cells.
    const struct {
        int x;
        int y;
        int index;
    } points[] = {{0, 0, 0}, {322, 0, 13}, {326, 0, 13}, {0, 370, 210}, {326, 372, 223}, {-3, 40, 14}};
    for (const auto& p : points)
        EXPECT_EQ(FrmCharSet::CellIndex(p.x, p.y, 23, 23), p.index) << p.x << "," << p.y;

    const auto form = picker();
    const CChrCollection& def = MyCommon::CurFontDef();
    press(*form, QPoint(325, 5));
    ASSERT_EQ(def.Count(), 1);
    EXPECT_EQ(def.GetItem(1).CurNumber(), 45); // the last cell of the first row, not code 46
    press(*form, QPoint(5, 371));
    ASSERT_EQ(def.Count(), 2);
    // Index 210 is column 0 of row 15, so the code is 32 + 210 = 242.
    EXPECT_EQ(def.GetItem(2).CurNumber(), 242);
}

TEST_F(FrmCharSetTest, RangeButtonsAddWhatIsMissingAndClearTakesEverything)
{
    const auto form = picker();
    const CChrCollection& def = MyCommon::CurFontDef();
    press(*form, cellOf(200));
    press(*form, cellOf('5'));

    // Only the missing digits are added: two chosen characters plus nine new ones make 11. The
    // earlier order is kept, and 0, at index 16, lands in column 2 of row 1.
    QTest::mouseClick(form->BtNumeric, Qt::LeftButton);
    ASSERT_EQ(def.Count(), 11);
    EXPECT_EQ(def.GetItem(1).CurNumber(), 200);
    EXPECT_EQ(def.GetItem(2).CurNumber(), '5');
    EXPECT_EQ(def.GetItem(3).CurNumber(), '0');
    EXPECT_EQ(def.GetItem(3).X(), 2);
    EXPECT_EQ(def.GetItem(3).Y(), 1);
    const struct {
        QPushButton* button;
        int count;
        int marked;
    } steps[] = {{form->BtUpCase, 37, 'Z'},
                 {form->BtLwCase, 63, 'a'},
                 {form->BtStandard, 97, '~'},
                 {form->BtExtended, 224, 255}};
    for (const auto& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(def.Count(), s.count) << s.button->objectName().toStdString();
        EXPECT_EQ(cellColour(*form, s.marked), Blue) << s.marked;
    }
    EXPECT_EQ(MyCommon::RangeName, QStringLiteral("Custom"));
    EXPECT_EQ(MyCommon::RangeCode, 235);

    QTest::mouseClick(form->BtClear, Qt::LeftButton);
    // Clear also resets the range name and sets the range code to 0.
    EXPECT_EQ(def.Count(), 0);
    EXPECT_EQ(cellColour(*form, 255), White);
    EXPECT_EQ(MyCommon::RangeName, QString());
    EXPECT_EQ(MyCommon::RangeCode, 0);
}

TEST_F(FrmCharSetTest, TheAsciiTableShowsNinetySixCellsAndNoExtendedRange)
{
    useTable(CodePages::AsciiCodePage, CodePages::AsciiSize);
    const auto form = picker();
    EXPECT_FALSE(form->BtExtended->isEnabled());
    const CChrCollection& def = MyCommon::CurFontDef();
    // The seventh row ends after twelve cells; nothing lies beyond.
    press(*form, QPoint(12 * 23 + 5, 6 * 23 + 5));
    press(*form, QPoint(5, 10 * 23 + 5));
    EXPECT_EQ(def.Count(), 0);
    press(*form, QPoint(11 * 23 + 5, 6 * 23 + 5));
    ASSERT_EQ(def.Count(), 1);
    EXPECT_EQ(def.GetItem(1).CurNumber(), 127);

    // Held over the empty part, the magnifier shows a character of the last filled row, inside the grid.
    send(form->Picture1, QEvent::MouseButtonPress, QPoint(320, 360), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(form->Picture2->isHidden());
    const QRect grid(form->Picture1->mapTo(form.get(), QPoint(0, 0)), form->Picture1->size());
    EXPECT_TRUE(grid.contains(form->Picture2->geometry()));
    send(form->Picture1, QEvent::MouseMove, QPoint(100, 30), Qt::NoButton, Qt::RightButton);
    EXPECT_FALSE(form->Picture2->isHidden());
    // Releasing the right button hides the magnifier again.
    send(form->Picture1, QEvent::MouseButtonRelease, QPoint(100, 30), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(form->Picture2->isHidden());
}

TEST_F(FrmCharSetTest, ThePointerShowsThePrinterCodeOfItsCell)
{
    const auto form = picker();
    send(form->Picture1, QEvent::MouseMove, cellOf('A'), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->TxtCode->text(), QStringLiteral("65"));
    EXPECT_TRUE(form->Picture2->isHidden());
    send(form->Picture1, QEvent::MouseMove, QPoint(326, 5), Qt::NoButton, Qt::NoButton);
    // At the far edge the code shown is also clamped to the last column.
    EXPECT_EQ(form->TxtCode->text(), QStringLiteral("45"));
    // The code page cannot be edited here.
    QTest::keyClicks(form->TxtCodePage, QStringLiteral("850"));
    EXPECT_EQ(form->TxtCodePage->text(), QStringLiteral("US DOS 437"));
}

TEST_F(FrmCharSetTest, OnlyACustomRangeIsKeptWhenThePickerOpens)
{
    // A named range that is not custom is discarded when the picker opens: the definition is
    // emptied, and the range name and code are reset.
    CChrCollection& def = MyCommon::CurFontDef();
    def.AddItem(0, 0, 97, 97);
    MyCommon::RangeName = QStringLiteral("Lower Case");
    MyCommon::RangeCode = 73;
    {
        const auto form = picker();
        EXPECT_EQ(def.Count(), 0);
        EXPECT_EQ(MyCommon::RangeName, QString());
        EXPECT_EQ(MyCommon::RangeCode, 0);
    }
    // A custom range is kept, and its characters show as chosen cells.
    def.AddItem(0, 0, 'x', 'x');
    def.AddItem(0, 0, 0xA0, 0xE1);
    MyCommon::RangeName = QStringLiteral("Custom");
    const auto form = picker();
    EXPECT_EQ(def.Count(), 2);
    EXPECT_EQ(cellColour(*form, 'x'), Blue);
    EXPECT_EQ(cellColour(*form, 0xA0), Blue);
    EXPECT_EQ(cellColour(*form, 'y'), White);
}

TEST_F(FrmCharSetTest, ClosingWithNothingChosenSwitchesTheMainWindowToTheFullRange)
{
    Ctl::setListIndex(rangeList.get(), 5);
    // Setting index 5 fired the handler, so the recorded choices are cleared before the picker
    // runs.
    rangeChoices.clear();
    {
        const auto form = picker();
        press(*form, cellOf('A'));
        // Accepting with a character chosen leaves the main window's range list untouched.
        form->cmdOk->click();
    }
    EXPECT_TRUE(rangeChoices.empty());
    EXPECT_EQ(MyCommon::CurFontDef().Count(), 1);

    MyCommon::RangeName = QStringLiteral("Custom");
    const auto form = picker();
    // The custom range keeps the A left by the first picker, and this click removes it, so the
    // form closes with nothing chosen.
    press(*form, cellOf('A'));
    form->show();
    form->close();
    // Closing with nothing chosen selects entry 1 of the range list once.
    EXPECT_EQ(rangeChoices, std::vector<int>({1}));
    // Closing once more changes nothing.
    form->FrmOff();
    EXPECT_EQ(rangeChoices.size(), 1u);
}
