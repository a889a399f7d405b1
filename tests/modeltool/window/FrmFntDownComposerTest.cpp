#include "MainWindowFixture.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/FrmCharSet.h"
#include "modeltool/fonts/cfnt.h"
#include "support/ComboEntries.h"
#include "support/ScopedLocale.h"
#include "support/TestFontsSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

class ComposerWindow : public TestWindow {
public:
    using FrmFntDown::AsciiOnlyCodePage;
    using FrmFntDown::FilterCodePages;
    using FrmFntDown::FilterCodePagesWhenShown;
    using FrmFntDown::PreviewRect;
    using FrmFntDown::SizeText;

    void validate(QComboBox* list)
    {
        bool cancel = false;
        if (list == LstSize)
            LstSize_Validate(cancel);
        else if (list == LstWidth)
            LstWidth_Validate(cancel);
        else if (list == LstFnt)
            LstFnt_Validate(cancel);
    }
};

enum { Default = 0, Millimetre = 1, Inch = 2, Point = 3, Dot = 4 };

// The main window on the test fonts alone (DejaVu Sans, Sans Mono, Sans Condensed and Math TeX Gyre), with a
// pinned locale: U.S. units, "." as the decimal separator.
class ComposerTest : public WithTestFonts<MainWindowTest> {
protected:
    // Metric or U.S. units, with the other of "." and "," grouping the digits.
    static testenv::ScopedLocale useLocale(bool metric, QChar decimalSeparator = QLatin1Char('.'))
    {
        return {decimalSeparator, decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','), metric};
    }

    // The window after start-up, composing DejaVu Sans unless the first face is wanted.
    std::unique_ptr<ComposerWindow> composer(bool firstFace = false)
    {
        auto window = std::make_unique<ComposerWindow>();
        window->Load();
        if (!firstFace)
            Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Sans"));
        return window;
    }

};

} // namespace

TEST_F(ComposerTest, StartUpFillsTheListsAndComposesTheFirstFont)
{
    const auto locale = useLocale(true);
    const auto window = composer(true);
    EXPECT_TRUE(boxes.shown.empty());

    // No Arial among the test fonts: the first face is taken.
    ASSERT_GT(window->LstFnt->count(), 1);
    EXPECT_EQ(window->LstFnt->currentIndex(), 0);
    EXPECT_EQ(window->LstStyle->currentIndex(), 0);
    EXPECT_EQ(window->cmbTgPrinter->currentIndex(), 0);
    // The default unit of a metric user, and the twentieth size of its list.
    EXPECT_EQ(window->cmbUnit->count(), 5);
    EXPECT_EQ(window->cmbUnit->currentIndex(), Millimetre);
    EXPECT_EQ(window->LstSize->currentText(), QStringLiteral("10.0"));
    EXPECT_EQ(window->LstWidth->currentIndex(), 0);
    EXPECT_EQ(window->CmbFCodePage->currentText(), QStringLiteral("ASCII 32-127"));
    EXPECT_EQ(window->cmbRange->count(), 6);
    EXPECT_EQ(window->cmbRange->currentIndex(), 0);
    EXPECT_FALSE(window->BtBrowse->isEnabled());
    EXPECT_EQ(window->CmbGF[0]->currentText(), QStringLiteral("a"));
    EXPECT_EQ(window->CmbGF[1]->currentText(), QStringLiteral("b"));
    EXPECT_TRUE(window->CmbGF[0]->isEnabled());
    EXPECT_FALSE(window->CmbGF[1]->isEnabled());
    EXPECT_TRUE(window->btSelect->isEnabled());

    // The definition being composed: 10 mm at 203 dpi, the 96 codes of the ASCII choice, the last without a
    // character.
    const CChrCollection& def = MyCommon::CurFontDef();
    EXPECT_EQ(def.fontname(), window->LstFnt->itemText(0));
    EXPECT_EQ(def.FontHeight(), 80);
    EXPECT_EQ(def.FontWidth(), 0);
    EXPECT_GT(def.DefaultFontWidth(), 0);
    EXPECT_EQ(def.Count(), 96);
    ASSERT_EQ(MyCommon::CodeTable.size(), 96);
    EXPECT_EQ(MyCommon::CodeTable[33], 0x41);
    EXPECT_EQ(MyCommon::CodeTable[95], 0);
    EXPECT_EQ(MyCommon::RangeName, QStringLiteral("ASCII (32-127)"));
    EXPECT_EQ(MyCommon::RangeCode, 71);
    EXPECT_EQ(Globals::PrinterDpi, 200);

    // A user of U.S. units starts in inches.
    const auto usLocale = useLocale(false);
    const auto us = composer(true);
    EXPECT_EQ(us->cmbUnit->currentIndex(), Inch);
    EXPECT_EQ(us->LstSize->currentText(), QStringLiteral("1.00"));
    EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), 203);
}

TEST_F(ComposerTest, EachUnitHasItsSizeListAndPrinterDotsFollowTheResolution)
{
    const auto window = composer();
    struct Case {
        int unit;
        int count;
        const char* first;
        const char* eleventh;
        const char* twentieth;
        const char* last;
        const char* size;
        int dots203;
        int dots300;
    };
    const Case cases[] = {
        {Millimetre, 64, "0.5", "5.5", "10.0", "32.0", "10.0", 80, 118},
        {Inch, 26, "0.05", "0.55", "1.00", "1.30", "1.00", 203, 300},
        {Point, 44, "4", "24", "42", "90", "24", 68, 100},
        {Dot, 124, "10", "30", "48", "255", "30", 30, 30},
    };
    for (const int printer : {0, 1}) {
        Ctl::setListIndex(window->cmbTgPrinter, printer);
        EXPECT_EQ(Globals::PrinterDpi, printer ? 300 : 200);
        EXPECT_EQ(MyCommon::CurFont().PrnXDPI(), printer ? 300 : 203);
        EXPECT_EQ(MyCommon::CurFont().PrnYDPI(), printer ? 305 : 203);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", printer " << printer);
            Ctl::setListIndex(window->cmbUnit, c.unit);
            ASSERT_EQ(window->LstSize->count(), c.count);
            EXPECT_EQ(window->LstSize->itemText(0), QString::fromLatin1(c.first));
            EXPECT_EQ(window->LstSize->itemText(10), QString::fromLatin1(c.eleventh));
            EXPECT_EQ(window->LstSize->itemText(19), QString::fromLatin1(c.twentieth));
            EXPECT_EQ(window->LstSize->itemText(c.count - 1), QString::fromLatin1(c.last));
            Ctl::setText(window->LstSize, QString::fromLatin1(c.size));
            EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), printer ? c.dots300 : c.dots203);
            // Leaving an empty box takes the eleventh size.
            Ctl::setText(window->LstSize, QString());
            window->validate(window->LstSize);
            EXPECT_EQ(window->LstSize->currentText(), QString::fromLatin1(c.eleventh));
        }
    }
    // Choosing the resolution applies the size anew, in dots of the new resolution.
    Ctl::setListIndex(window->cmbUnit, Millimetre);
    Ctl::setText(window->LstSize, QStringLiteral("10.0"));
    Ctl::setListIndex(window->cmbTgPrinter, 0);
    EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), 80);
}

TEST_F(ComposerTest, TypedSizesAreCutToTheListAndToTheirLongestText)
{
    const auto window = composer();
    // The height applied, in dots at 203 dpi.
    struct Case {
        int unit;
        const char* typed;
        const char* shown;
        int dots;
    };
    const Case cases[] = {
        {Millimetre, "40", "32.0", 256}, {Dot, "300", "255", 255},         {Inch, "0.125", "0.12", 24},
        {Point, "12,5", "12", 34},       {Millimetre, "7.25", "7.25", 58}, {Point, "100", "90", 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Ctl::setListIndex(window->cmbUnit, c.unit);
        Ctl::setText(window->LstSize, QString::fromLatin1(c.typed));
        EXPECT_EQ(window->LstSize->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), c.dots);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ComposerTest, AUnitChangeShowsTheHeightInTheNewUnit)
{
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(separator.toLatin1());
        const auto locale = useLocale(true, separator);
        const auto window = composer();
        Ctl::setText(window->LstSize, QStringLiteral("10.0"));
        // 10 mm are 28.3 points: the text keeps three characters, a comma and what follows it go.
        Ctl::setListIndex(window->cmbUnit, Point);
        EXPECT_EQ(window->LstSize->currentText(),
                  separator == QLatin1Char('.') ? QStringLiteral("28.") : QStringLiteral("28"));
        EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), 79);
    }
}

TEST_F(ComposerTest, TheSizeAndWidthBoxesTakeOnlyWhatTheirUnitAllows)
{
    const auto window = composer();
    // Printer dots are whole numbers.
    Ctl::setListIndex(window->cmbUnit, Dot);
    Ctl::setText(window->LstSize, QString());
    QTest::keyClicks(window->LstSize, QStringLiteral("1a2.,5"));
    EXPECT_EQ(window->LstSize->currentText(), QStringLiteral("125"));
    EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), 125);
    Ctl::setListIndex(window->cmbUnit, Millimetre);
    Ctl::setText(window->LstSize, QString());
    QTest::keyClicks(window->LstSize, QStringLiteral("7.5"));
    EXPECT_EQ(window->LstSize->currentText(), QStringLiteral("7.5"));
    EXPECT_EQ(MyCommon::CurFontDef().FontHeight(), 60);

    Ctl::setText(window->LstWidth, QString());
    QTest::keyClicks(window->LstWidth, QStringLiteral("6.0x"));
    EXPECT_EQ(window->LstWidth->currentText(), QStringLiteral("60"));
}

TEST_F(ComposerTest, TheWidthListAndTypedWidths)
{
    const auto window = composer();
    const QStringList widths = testenv::entries(window->LstWidth);
    ASSERT_EQ(widths.size(), 50);
    EXPECT_EQ(widths[1], QStringLiteral("20"));
    EXPECT_EQ(widths[9], QStringLiteral("100"));
    EXPECT_EQ(widths[49], QStringLiteral("500"));

    const CChrCollection& def = MyCommon::CurFontDef();
    const int natural = def.DefaultFontWidth();
    ASSERT_GT(natural, 4);
    // Position 0 and 100 percent are the natural width; other entries a share of it.
    for (const int at : {0, 9}) {
        Ctl::setListIndex(window->LstWidth, at);
        EXPECT_EQ(def.FontWidth(), 0) << at;
        EXPECT_EQ(MyCommon::CurFont().CWidth(), 0) << at;
    }
    Ctl::setListIndex(window->LstWidth, 4); // 50 percent
    EXPECT_NEAR(def.FontWidth(), natural * 0.5, 1.0);
    EXPECT_EQ(def.DefaultFontWidth(), natural);

    // Typed: a small share applies and gives way to the natural width on leaving; a large one is cut to 500.
    Ctl::setText(window->LstWidth, QStringLiteral("5"));
    EXPECT_EQ(MyCommon::CurFont().WidthPercent(), 5);
    window->validate(window->LstWidth);
    EXPECT_EQ(window->LstWidth->currentIndex(), 0);
    EXPECT_EQ(def.FontWidth(), 0);
    Ctl::setText(window->LstWidth, QStringLiteral("900"));
    EXPECT_EQ(window->LstWidth->currentText(), QStringLiteral("500"));
    EXPECT_EQ(MyCommon::CurFont().WidthPercent(), 500);
    EXPECT_NEAR(def.FontWidth(), natural * 5.0, 3.0);

    // A typed percentage outlives a change of face; a number beyond 32 bits is refused with a message.
    Ctl::setText(window->LstWidth, QStringLiteral("155"));
    Ctl::setListIndex(window->LstFnt, 1);
    EXPECT_EQ(MyCommon::CurFont().WidthPercent(), 155);
    Ctl::setText(window->LstWidth, QStringLiteral("99999999999"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].style, 48);
    EXPECT_EQ(window->LstWidth->currentIndex(), 0);
}

TEST_F(ComposerTest, StyleEffectsAndTheSampleGoIntoTheDefinitionAndThePreview)
{
    const auto window = composer();
    window->picfont->setFixedSize(304, 84);
    const CChrCollection& def = MyCommon::CurFontDef();
    const cfnt& font = MyCommon::CurFont();
    struct Style {
        int at;
        int weight;
        int italic;
        int style;
    };
    for (const Style s : {Style{1, 700, 0, 2}, Style{2, 400, 1, 1}, Style{3, 700, 1, 3}, Style{0, 400, 0, 0}}) {
        Ctl::setListIndex(window->LstStyle, s.at);
        EXPECT_EQ(font.CWeight(), s.weight) << s.at;
        EXPECT_EQ(font.CItalic(), s.italic) << s.at;
        EXPECT_EQ(def.FontStyle(), s.style) << s.at;
    }
    Ctl::setValue(window->ChUnderLine, true);
    Ctl::setValue(window->ChStrKOut, true);
    EXPECT_EQ(def.FontUnderline(), 1);
    EXPECT_EQ(def.FontStrikeout(), 1);
    Ctl::setValue(window->ChUnderLine, false);
    EXPECT_EQ(def.FontUnderline(), 0);
    Ctl::setValue(window->ChStrKOut, false);

    // The sample is drawn on the page that shows it: a change made out of sight shows when the page does.
    const QImage before = window->picfont->pixmap().toImage();
    Ctl::setText(window->TxtText, QStringLiteral("Wx"));
    EXPECT_EQ(window->picfont->pixmap().toImage(), before);
    // Its rectangle is kept for anyone who draws the sample elsewhere.
    EXPECT_EQ(window->PreviewRect, QRect(QPoint(0, 0), window->picfont->contentsRect().size()));
    Ctl::setTab(window->SSTab1, FrmFntDown::PageFontSelection);
    const QImage shown = window->picfont->pixmap().toImage();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown.size(), window->picfont->contentsRect().size());

    // The sample passes the 8-bit code page: a character it lacks is drawn as its "?", one line, centred.
    const auto preview = [&](const QString& sample) {
        Ctl::setText(window->TxtText, sample);
        return window->picfont->pixmap().toImage();
    };
    const QImage question = preview(QStringLiteral("?B"));
    EXPECT_EQ(preview(QString(QChar(0x0100)) + QLatin1Char('B')), question);
    EXPECT_NE(preview(QStringLiteral("AB")), question);
    EXPECT_EQ(preview(QStringLiteral("A\nB")), preview(QStringLiteral("A B")));
    const QImage blank = preview(QString());
    EXPECT_EQ(blank.size(), window->picfont->contentsRect().size());
    EXPECT_EQ(window->PreviewRect, QRect(QPoint(0, 0), blank.size()));
    for (int y = 0; y < blank.height(); y += 7)
        for (int x = 0; x < blank.width(); x += 7)
            ASSERT_EQ(blank.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    // The ink of the sample lies in the middle of the box.
    const QImage sample = preview(QStringLiteral("VaBbYyZz"));
    int left = sample.width(), right = -1;
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            if (sample.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, sample.width() / 2.0, 3);
}

TEST_F(ComposerTest, AFaceChangeEndsOnTheAsciiPageAndLeavingTheListBringsThePagesItRenders)
{
    const auto window = composer();
    const auto pages = [&] { return testenv::entries(window->CmbFCodePage); };

    Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(pages(), QStringList({QStringLiteral("ASCII 32-127")}));
    EXPECT_EQ(window->cmbRange->currentIndex(), 0);
    EXPECT_EQ(MyCommon::CodeTable.size(), 96);
    window->validate(window->LstFnt);
    const QStringList sans = pages();
    EXPECT_EQ(sans.first(), QStringLiteral("ASCII 32-127"));
    EXPECT_TRUE(sans.contains(QStringLiteral("Cyrillic   Windows 1251")));
    EXPECT_TRUE(sans.contains(QStringLiteral("US DOS 437")));
    EXPECT_EQ(window->CmbFCodePage->currentIndex(), 0);
    EXPECT_TRUE(window->CmbFCodePage->isEnabled());
    EXPECT_TRUE(window->cmbRange->isEnabled());
    EXPECT_TRUE(window->btSelect->isEnabled());
    // Leaving the list again lists each page once.
    window->validate(window->LstFnt);
    EXPECT_EQ(pages(), sans);

    // A face without Cyrillic and Hebrew letters offers fewer pages, never one it lacks.
    Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Math TeX Gyre"));
    window->validate(window->LstFnt);
    const QStringList math = pages();
    EXPECT_LT(math.size(), sans.size());
    EXPECT_FALSE(math.contains(QStringLiteral("Cyrillic   Windows 1251")));
    EXPECT_FALSE(math.contains(QStringLiteral("Hebrew  Windows 1255")));
    for (const QString& page : math)
        EXPECT_TRUE(sans.contains(page)) << page.toStdString();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ComposerTest, CodePagesOutOfSightAreTestedWhenTheirPageIsShown)
{
    // As at start-up, on the Setup page: the face's code pages wait for their page, the choice staying ASCII.
    const auto window = composer();
    ASSERT_EQ(window->SSTab1->currentIndex(), FrmFntDown::PageSetup);
    window->FilterCodePagesWhenShown();
    EXPECT_EQ(testenv::entries(window->CmbFCodePage), QStringList({QStringLiteral("ASCII 32-127")}));
    Ctl::setTab(window->SSTab1, FrmFntDown::PageFontSelection);
    EXPECT_TRUE(testenv::entries(window->CmbFCodePage).contains(QStringLiteral("US DOS 437")));
    EXPECT_EQ(window->CmbFCodePage->currentText(), QStringLiteral("ASCII 32-127"));
    EXPECT_EQ(MyCommon::CodeTable.size(), 96);

    // A face chosen meanwhile is tested when the focus leaves the face list, as on the page itself.
    Ctl::setTab(window->SSTab1, FrmFntDown::PageSetup);
    window->FilterCodePagesWhenShown();
    Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Sans Mono"));
    Ctl::setTab(window->SSTab1, FrmFntDown::PageFontSelection);
    EXPECT_EQ(testenv::entries(window->CmbFCodePage), QStringList({QStringLiteral("ASCII 32-127")}));
    window->validate(window->LstFnt);
    EXPECT_TRUE(testenv::entries(window->CmbFCodePage).contains(QStringLiteral("US DOS 437")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ComposerTest, RangesTakeTheirCharactersFromTheChosenPage)
{
    const auto window = composer();
    Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Sans"));
    window->validate(window->LstFnt);
    const CChrCollection& def = MyCommon::CurFontDef();

    // The ASCII page holds no full range: position 0 is chosen instead.
    Ctl::setListIndex(window->cmbRange, 1);
    EXPECT_EQ(window->cmbRange->currentIndex(), 0);
    EXPECT_EQ(def.Count(), 96);
    EXPECT_EQ(MyCommon::RangeCode, 71);

    // Small letters, then a code page: the page brings the full range, all 224 codes.
    Ctl::setListIndex(window->cmbRange, 2);
    EXPECT_EQ(def.Count(), 26);
    EXPECT_EQ(def.GetItem(1).CurNumber(), 97);
    EXPECT_EQ(MyCommon::RangeName, QStringLiteral("Lower Case"));
    Ctl::setText(window->CmbFCodePage, QStringLiteral("US DOS 437"));
    EXPECT_FALSE(window->AsciiOnlyCodePage);
    EXPECT_EQ(window->cmbRange->currentIndex(), 1);
    ASSERT_EQ(def.Count(), 224);
    EXPECT_EQ(def.GetItem(224).CurNumber(), 255);
    EXPECT_EQ(def.GetItem(224).UnicodeNumber(), 0xA0);
    EXPECT_EQ(MyCommon::CodeTable.size(), 224);
    EXPECT_EQ(def.FontCodes()->size(), 224);
    EXPECT_EQ(MyCommon::RangeName, QStringLiteral("Full ASCII"));
    EXPECT_EQ(MyCommon::RangeCode, 72);

    const struct {
        int at;
        int count;
        int first;
        int code;
    } fixed[] = {{0, 96, 32, 71}, {3, 26, 65, 74}, {4, 10, 48, 75}};
    for (const auto& r : fixed) {
        Ctl::setListIndex(window->cmbRange, r.at);
        EXPECT_EQ(def.Count(), r.count) << r.at;
        EXPECT_EQ(def.GetItem(1).CurNumber(), r.first) << r.at;
        EXPECT_EQ(MyCommon::RangeCode, r.code) << r.at;
    }
    // The custom position keeps the characters chosen before and opens the picker's button.
    Ctl::setListIndex(window->cmbRange, 5);
    EXPECT_EQ(def.Count(), 10);
    EXPECT_EQ(MyCommon::RangeCode, 75);
    EXPECT_TRUE(window->BtBrowse->isEnabled());
    Ctl::setListIndex(window->cmbRange, 0);
    EXPECT_FALSE(window->BtBrowse->isEnabled());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ComposerTest, TheTwoRotationsNeverOfferTheSameLetter)
{
    const auto window = composer();
    Ctl::setValue(window->ChkGF[1], true);
    EXPECT_TRUE(window->CmbGF[1]->isEnabled());
    Ctl::setListIndex(window->CmbGF[0], 1);
    EXPECT_EQ(window->CmbGF[1]->currentIndex(), 0);
    Ctl::setListIndex(window->CmbGF[1], 1);
    EXPECT_EQ(window->CmbGF[0]->currentIndex(), 0);

    Ctl::setValue(window->ChkGF[0], false);
    EXPECT_FALSE(window->CmbGF[0]->isEnabled());
    EXPECT_TRUE(window->btSelect->isEnabled());
    Ctl::setValue(window->ChkGF[1], false);
    EXPECT_FALSE(window->btSelect->isEnabled());

    // A single letter stays where it is.
    for (QComboBox* list : window->CmbGF) {
        Ctl::clearList(list);
        Ctl::addItem(list, QStringLiteral("z"));
        Ctl::setListIndex(list, 0);
    }
    EXPECT_EQ(window->CmbGF[0]->currentIndex(), 0);
    EXPECT_EQ(window->CmbGF[1]->currentIndex(), 0);
}

TEST_F(ComposerTest, ALanguageChangeRefillsTheComposerListsKeepingTheirPositions)
{
    // Every text the window shows, in two languages.
    testenv::LanguageTexts english, german;
    QList<int> ids = {1000, 1100, 1200, 1300, 1400, 1500, 1120, 1121, 1122, 1123, 1150};
    for (int id = 1201; id <= 1206; ++id)
        ids << id;
    for (int id = 1130; id <= 1145; ++id)
        ids << id;
    {
        const FrmFntDown designed;
        for (const QWidget* w : designed.findChildren<QWidget*>())
            if (!Ctl::tag(w).isEmpty())
                ids << Ctl::tag(w).toInt();
    }
    for (int id : ids) {
        english[id] = QStringLiteral("E%1").arg(id);
        german[id] = QStringLiteral("G%1").arg(id);
    }
    testenv::writeLanguageFile(languageFilePath(),
                               {{QStringLiteral("English"), english}, {QStringLiteral("German"), german}});
    const auto locale = useLocale(true);
    const auto window = composer();
    EXPECT_EQ(window->LstWidth->itemText(0), QStringLiteral("E1150"));
    Ctl::setListIndex(window->cmbRange, 4);
    Ctl::setListIndex(window->cmbUnit, Point);
    Ctl::setListIndex(window->LstWidth, 3);

    Ctl::setText(window->cmbLanguage, QStringLiteral("German"));
    EXPECT_EQ(testenv::entries(window->cmbUnit), QStringList({"G1130", "G1131", "G1132", "G1133", "G1134"}));
    EXPECT_EQ(window->cmbUnit->currentIndex(), Point);
    EXPECT_EQ(window->cmbRange->itemText(5), QStringLiteral("G1145"));
    EXPECT_EQ(window->cmbRange->currentIndex(), 4);
    EXPECT_EQ(MyCommon::RangeText, QStringLiteral("G1144"));
    EXPECT_EQ(window->LstWidth->count(), 50);
    EXPECT_EQ(window->LstWidth->currentText(), QStringLiteral("G1150"));
    EXPECT_EQ(MyCommon::CurFontDef().FontWidth(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ComposerTest, SelectOpensThePickerOnTheChosenPageAndItsChoiceStays)
{
    const auto window = composer();
    window->validate(window->LstFnt);
    Ctl::setText(window->CmbFCodePage, QStringLiteral("WE/Latin1 DOS 850"));
    Ctl::setListIndex(window->cmbRange, 5);
    ASSERT_TRUE(window->BtBrowse->isEnabled());

    // The picker is modal: what the user does in it runs while the Select button's handler waits.
    const auto pickWhileOpen = [&](const std::function<void(FrmCharSet&)>& pick) {
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<FrmCharSet*>(QApplication::activeModalWidget());
            if (!picker) {
                ADD_FAILURE() << "no picker";
                return;
            }
            pick(*picker);
            picker->cmdOk->click();
        });
        Ctl::click(window->BtBrowse);
    };
    pickWhileOpen([](FrmCharSet& picker) {
        EXPECT_EQ(picker.TxtCodePage->text(), QStringLiteral("WE/Latin1 DOS 850"));
        EXPECT_TRUE(picker.BtExtended->isEnabled());
        // The custom position kept the full range's characters, which the picker does not take over.
        EXPECT_EQ(MyCommon::CurFontDef().Count(), 0);
        QTest::mouseClick(picker.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    });
    const CChrCollection& def = MyCommon::CurFontDef();
    ASSERT_EQ(def.Count(), 1);
    EXPECT_EQ(def.GetItem(1).CurNumber(), 32);
    EXPECT_EQ(MyCommon::RangeCode, 235);
    EXPECT_EQ(window->cmbRange->currentIndex(), 5);

    // Taking the last character out brings the full range back.
    pickWhileOpen([](FrmCharSet& picker) { QTest::mouseClick(picker.BtClear, Qt::LeftButton); });
    EXPECT_EQ(window->cmbRange->currentIndex(), 1);
    EXPECT_EQ(def.Count(), 224);
    EXPECT_EQ(MyCommon::RangeCode, 72);
    EXPECT_TRUE(boxes.shown.empty());
}
