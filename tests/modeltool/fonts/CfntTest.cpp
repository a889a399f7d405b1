/*
 * Tests the shared current font (cfnt) that MyCommon holds. They cover its defaults, how heights
 * and widths convert between screen pixels, printer dots and the scale units, half-to-even
 * rounding of typed values, the QFont it composes, how it fills a font list, and its cached
 * average width. SetUp resets the face to DejaVu Sans on the shared font. averagePixels measures
 * the same face through a separate TFontDownloader, so expected widths come from the renderer and
 * not from cfnt. The cases set the screen resolution, pixel height, printer resolution and then
 * the scale, in that order, because a scale change converts the values already stored.
 */
#include "modeltool/fonts/cfnt.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/forms/Ctl.h"
#include "platform/raster/FontCatalog.h"
#include "platform/raster/RasterFont.h"
#include "support/ComboEntries.h"
#include "support/ErrorCapture.h"
#include "support/TestApplication.h"
#include "support/TestFontsSuite.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <string>
#include <gtest/gtest.h>

using testenv::raisedBy;

namespace {

// Every measured width below was taken with this face, so the numeric cases hold only while it is
// installed and used.
const QString kSans = QStringLiteral("DejaVu Sans");

class CfntTest : public TestFontsSuite {
protected:
    void SetUp() override
    {
        TestFontsSuite::SetUp();
        // Stops before the shared font is touched when the base fixture's setup already failed
        // fatally.
        if (HasFatalFailure())
            return;
        font().setCFaceName(kSans);
    }

    // Returns MyCommon's single current font by reference, so whatever a test sets stays for the
    // next test unless ReleaseCurFont is called first.
    static cfnt& font() { return MyCommon::CurFont(); }

    // The screen font's mean advance in pixels, as the renderer measures it.
    static double averagePixels(int32_t pixelHeight, int32_t style)
    {
        // A renderer separate from cfnt, so the tests compare cfnt's cached average against an
        // independent measurement of the same face, height and style.
        TFontDownloader renderer;
        renderer.setFontname(kSans);
        renderer.setFontHeight(pixelHeight);
        renderer.setFontStyle(style);
        return renderer.GetAverageWidth();
    }

};


} // namespace

TEST_F(CfntTest, StartsAsAScreenFontCountedInDots)
{
    const cfnt fresh;
    EXPECT_EQ(fresh.ScrDPI(), 96);
    EXPECT_EQ(fresh.CScale(), QStringLiteral("dots"));
    EXPECT_EQ(fresh.logFont().height, 12);
    EXPECT_EQ(fresh.logFont().width, 6);
    EXPECT_EQ(fresh.CWeight(), 400);
    EXPECT_EQ(fresh.CCharSet(), DEFAULT_CHARSET);
    EXPECT_EQ(fresh.logFont().outPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(fresh.logFont().quality, PROOF_QUALITY);
    EXPECT_EQ(fresh.CFaceName(), QString());
    EXPECT_EQ(fresh.CFaceNByte(), 17);
    EXPECT_EQ(fresh.PrnXDPI(), 0);
}

TEST_F(CfntTest, HeightsConvertBetweenPixelsUnitsAndDots)
{
    struct Case {
        int32_t screen;
        int32_t printerX;
        const char* unit;
        int32_t pixels;
        double height; // in the unit, derived from the pixels
        int32_t dots;
    };
    // Each row enters the height as pixels while the scale is still dots, then switches the unit.
    // Example for the row with a 120 dpi screen: 40 pixels x 72 / 120 = 24 points, and 300 / 72 x
    // 24 = 100 dots.
    const Case cases[] = {
        {96, 203, "4", 40, 84.6, 85},  // 40 / (96 / 203) + 0.01 = 84.5933
        {96, 203, "2", 40, 0.42, 85},  // 203 x 0.42 = 85.26
        {96, 203, "1", 40, 10.6, 85},  // 10.583 mm; 203 / 25.4 x 10.6 = 84.72
        {96, 203, "3", 40, 30.0, 85},  // 203 / 72 x 30 = 84.58
        {96, 300, "2", 12, 0.12, 36},  // 0.125 rounds to the even 0.12
        {96, 300, "2", 36, 0.38, 114}, // 0.375 rounds to the even 0.38
        {120, 300, "3", 40, 24.0, 100}, {96, 300, "4", 40, 125.0, 125},
    };
    for (const Case& c : cases) {
        // A fresh font per case starts in the dots scale with no printer resolution, so the height
        // typed next maps one to one onto pixels.
        MyCommon::ReleaseCurFont();
        cfnt& f = font();
        f.setCFaceName(kSans);
        f.setScrDPI(c.screen);
        f.setCHeight(c.pixels); // one to one in the starting unit
        ASSERT_EQ(f.logFont().height, c.pixels);
        f.setPrnXDPI(c.printerX);
        f.setPrnYDPI(c.printerX);
        // The unit changes last, so its conversion uses the resolutions set just before.
        f.setCScale(QString::fromLatin1(c.unit));
        EXPECT_DOUBLE_EQ(f.CHeight(), c.height) << c.unit << " " << c.pixels;
        EXPECT_EQ(f.PrnHeight(), c.dots) << c.unit << " " << c.pixels;
        EXPECT_EQ(f.logFont().height, c.pixels); // the unit changes no pixel size
    }
}

TEST_F(CfntTest, TypedHeightsRoundHalvesToEven)
{
    struct Case {
        const char* unit;
        double height;
        int32_t pixels;
        int32_t dots;
    };
    const Case cases[] = {
        {"dots", 40.5, 40, 40},  {"dots", 41.5, 42, 42}, // one to one
        {"4", 84.5, 40, 84},     {"4", 85.5, 40, 86},    // 84.5 x 96 / 203 = 39.96
        {"2", 0.421875, 40, 86}, {"2", 1.5, 144, 304},   // 40.5 pixels; 203 x 1.5 = 304.5
    };
    // All cases share one font; each sets its unit before the height, so the typed value is read
    // in that unit. Example: unit 2 with 1.5 gives 1.5 x 96 = 144 pixels and 304.5 dots, which
    // rounds to the even 304.
    cfnt& f = font();
    f.setPrnXDPI(203);
    f.setPrnYDPI(203);
    for (const Case& c : cases) {
        f.setCScale(QString::fromLatin1(c.unit));
        f.setCHeight(c.height);
        EXPECT_EQ(f.logFont().height, c.pixels) << c.unit << " " << c.height;
        EXPECT_EQ(f.PrnHeight(), c.dots) << c.unit << " " << c.height;
    }
}

TEST_F(CfntTest, WidthsFollowTheAverageWidthInPoints)
{
    // DejaVu Sans at 40 pixels measures 23.7917 pixels on average (26.3021 bold italic): 17.84375 points
    // (19.7266) on a 96 dpi screen.
    ASSERT_DOUBLE_EQ(averagePixels(40, 0), 571.0 / 24);
    ASSERT_DOUBLE_EQ(averagePixels(40, 3), 2525.0 / 96);
    struct Case {
        const char* unit;
        int32_t printerX;
        int32_t printerY;
        double percent;
        bool boldItalic;
        double width;        // CWidth, in the unit
        int32_t pixels;      // the screen font's width
        int32_t dots;        // PrnWidth
        int32_t defaultDots; // DefaultWidth
        double defaultWidth; // DefaultWidthValue
    };
    // Percent scales the default width. Example for the unit 3 row: 19.7265625 x 1.2 = 23.671875,
    // and the default of 42 dots x 1.2 = 50.4 rounds to 50.
    const Case cases[] = {
        // 17.84375 x 203 / 72 = 50.31 dots; 50.31 x 3 / 4 = 37.7 -> 38 dots.
        {"4", 203, 203, 100, false, 50.309461805555557, 18, 38, 38, 50.309461805555557},
        {"4", 203, 203, 50, false, 25.154730902777779, 9, 19, 38, 50.309461805555557},
        {"4", 300, 305, 100, false, 74.348958333333343, 18, 83, 83, 74.348958333333343},
        {"1", 203, 203, 100, false, 6.294878472222222, 18, 38, 38, 6.294878472222222},
        {"1", 300, 305, 75, true, 5.219319661458333, 15, 69, 93, 6.9590928819444438},
        {"2", 300, 305, 100, false, 0.2478298611111111, 18, 84, 84, 0.2478298611111111},
        {"3", 203, 203, 120, true, 23.671875, 24, 50, 42, 19.7265625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.printerX) + " " + std::to_string(c.percent));
        MyCommon::ReleaseCurFont();
        cfnt& f = font();
        f.setCFaceName(kSans);
        f.setScrDPI(96);
        // Pixels in the starting dots unit, as in the height cases.
        f.setCHeight(40); // pixels, in the starting unit
        // Style is applied before the unit and width, so the average width is measured for bold
        // italic.
        if (c.boldItalic) {
            f.setCItalic(1);
            f.setCWeight(700);
        }
        f.setPrnXDPI(c.printerX);
        f.setPrnYDPI(c.printerY);
        f.setCScale(QString::fromLatin1(c.unit));
        f.setCWidth(c.percent);

        EXPECT_NEAR(f.CWidth(), c.width, 1e-9);
        EXPECT_EQ(f.logFont().width, c.pixels);
        EXPECT_EQ(f.PrnWidth(), c.dots);
        EXPECT_EQ(f.DefaultWidth(), c.defaultDots);
        EXPECT_NEAR(f.DefaultWidthValue(), c.defaultWidth, 1e-9);
    }
}

TEST_F(CfntTest, NaturalWidthAndUnknownUnits)
{
    cfnt& f = font();
    f.setPrnXDPI(203);
    f.setPrnYDPI(203);
    f.setCScale(QStringLiteral("4"));
    f.setCHeight(84.5);
    // A width of zero reads back as zero in every form: value, screen pixels and printer dots.
    f.setCWidth(0);
    EXPECT_EQ(f.CWidth(), 0);
    EXPECT_EQ(f.logFont().width, 0);
    EXPECT_EQ(f.PrnWidth(), 0);
    // Reading a width at 203 dpi derives the height in the unit anew from the pixels.
    EXPECT_DOUBLE_EQ(f.CHeight(), 84.6);

    f.setCScale(QStringLiteral("1"));
    f.setCScale(QStringLiteral("x")); // the millimetre factors stay
    // Read with the millimetre factors kept from unit 1, although the scale is now the unknown x.
    f.setCHeight(10);
    EXPECT_EQ(f.logFont().height, 38); // 10 x 96 / 25.4 = 37.8
    EXPECT_EQ(f.PrnHeight(), 80);      // 203 / 25.4 x 10 = 79.9
    f.setCWidth(100);
    // Under the unknown unit, a width percentage yields no width and no default width.
    EXPECT_EQ(f.CWidth(), 0);
    EXPECT_EQ(f.DefaultWidth(), 0);

    // At another resolution nothing is derived anew.
    f.setPrnXDPI(300);
    f.setCScale(QStringLiteral("4"));
    f.setCHeight(84.5);
    // Called only for its effect. At 300 dpi the typed 84.5 stays, where at 203 dpi the height was
    // derived anew as 84.6.
    f.PrnWidth();
    EXPECT_DOUBLE_EQ(f.CHeight(), 84.5);

    f.setCScale(QStringLiteral("x"));
    // With a zero printer resolution, the switch to unit 4 fails. raisedBy runs the lambda and
    // returns the error it raised, whose number is checked.
    f.setPrnXDPI(0);
    EXPECT_EQ(raisedBy([&] { f.setCScale(QStringLiteral("4")); }).number, 11);
}

TEST_F(CfntTest, ScreenFontMatchesTheComposedFont)
{
    cfnt& f = font();
    f.setCHeight(40);
    f.setCWeight(700);
    f.setCItalic(1);
    f.setCUnderline(1);
    f.setCStrikeOut(1);
    const QFont& q = f.hFont();
    EXPECT_EQ(q.family(), kSans);
    EXPECT_EQ(q.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
    LogFont lf = f.logFont();
    // The width is zeroed so the raster font is built at its natural width, and its pixels per em
    // can be compared with the QFont's pixel size.
    lf.width = 0;
    EXPECT_EQ(q.pixelSize(), RasterFont::create(lf)->metrics().pixelsPerEm);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    f.setCWidth(200);
    // A width of 200 percent must show up as a horizontal stretch on the composed QFont.
    EXPECT_GT(f.hFont().stretch(), 100);

    const QString longName = QStringLiteral("A face name far longer than thirty-one characters");
    f.setCFaceName(longName);
    // Face names are cut to their first 31 characters.
    EXPECT_EQ(f.CFaceName(), longName.left(31));
}

TEST_F(CfntTest, FontListIsFilledWithoutHandlersOrSelection)
{
    TestApplication::ensure();
    QComboBox list;
    int clicks = 0;
    // Counts clicks to prove that filling the list fires no click handler.
    Ctl::onClick(&list, [&] { ++clicks; });
    font().FillListWithFonts(&list);
    const QStringList shown = testenv::entries(&list);
    // The list must match the true type families of the suite's font catalog, in the same order.
    EXPECT_EQ(shown, s_fonts->catalog()->trueTypeFamilies());
    EXPECT_TRUE(shown.contains(kSans));
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(font().CCharSet(), DEFAULT_CHARSET);

    font().setScrDPIFromScreen();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When there is no primary screen, the resolution falls back to 96.
    EXPECT_EQ(font().ScrDPI(), screen ? qRound(screen->logicalDotsPerInchY()) : 96);
    // Removes the click handler before the list goes out of scope.
    Ctl::detach(&list);
}

TEST_F(CfntTest, AverageWidthIsMeasuredAnewForAnotherFaceStyleOrHeight)
{
    // The average is kept between calls for the font it was measured for; points make the value the average
    // itself (pixels x 72 / 96).
    const auto points = [](const QString& face, int32_t pixels, int32_t style) {
        TFontDownloader renderer;
        renderer.setFontname(face);
        renderer.setFontHeight(pixels);
        renderer.setFontStyle(style);
        // At the 96 dpi screen set below, pixels x 72 / 96 is the width in points, the unit 3
        // scale used here.
        return renderer.GetAverageWidth() * 72 / 96;
    };
    cfnt& f = font();
    f.setScrDPI(96);
    f.setPrnXDPI(203);
    f.setPrnYDPI(203);
    f.setCScale(QStringLiteral("3"));
    f.setCHeight(30); // 40 pixels
    // Called for its effect of measuring and caching the average; DefaultWidthValue then reads the
    // cached value.
    f.DefaultWidth();
    EXPECT_DOUBLE_EQ(f.DefaultWidthValue(), points(kSans, 40, 0));
    f.setCItalic(1);
    f.setCWeight(700);
    f.DefaultWidth();
    EXPECT_DOUBLE_EQ(f.DefaultWidthValue(), points(kSans, 40, 3));
    f.setCHeight(15); // 20 pixels
    f.DefaultWidth();
    EXPECT_DOUBLE_EQ(f.DefaultWidthValue(), points(kSans, 20, 3));
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    f.setCFaceName(mono);
    f.DefaultWidth();
    EXPECT_DOUBLE_EQ(f.DefaultWidthValue(), points(mono, 20, 3));
    // Confirms the two faces really differ, so the check after the face change proves a new
    // measurement was taken.
    EXPECT_NE(points(mono, 20, 3), points(kSans, 20, 3));
}
