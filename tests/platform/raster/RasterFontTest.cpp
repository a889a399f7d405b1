#include "platform/raster/RasterFont.h"
#include "platform/raster/RasterSurface.h"
#include "support/TestFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <QFileInfo>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
struct Request {
    const char* face = "DejaVu Sans";
    int height = -40;
    int width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The ink of a rectangle of the surface, one text row per pixel row, for readable failures.
std::vector<std::string> picture(const RasterSurface& s, int x0, int y0, int w, int h)
{
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x)
            row += s.pixel(x, y) == RasterSurface::Ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

int inkCount(const RasterSurface& s)
{
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == RasterSurface::Ink;
    return n;
}

bool sameRows(const RasterSurface& a, const RasterSurface& b)
{
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y).begin(), a.row(y).end(), b.row(y).begin(), b.row(y).end()))
            return false;
    return true;
}

// Plain FreeType: the same file and size and the same TrueType interpreter, a bi-level rendering with
// FreeType's own load and render calls.
class PlainFreeType {
public:
    PlainFreeType(const QString& file, int ppem)
    {
        FT_Init_FreeType(&m_library);
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(m_library, "truetype", "interpreter-version", &version);
        if (FT_New_Face(m_library, file.toUtf8().constData(), 0, &m_face) == 0)
            FT_Set_Pixel_Sizes(m_face, 0, ppem);
    }
    ~PlainFreeType()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // Draws ch with its pen at x and its baseline at `baseline`; answers the hinted advance.
    int draw(RasterSurface& s, int x, int baseline, char32_t ch) const
    {
        if (!m_face || FT_Load_Char(m_face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return -1;
        const FT_GlyphSlot g = m_face->glyph;
        s.drawBits(x + g->bitmap_left, baseline - g->bitmap_top, g->bitmap.buffer, g->bitmap.pitch,
                   int(g->bitmap.width), int(g->bitmap.rows));
        return int((g->advance.x + 32) >> 6);
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};
} // namespace

class RasterFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_fonts = new TestFonts; }
    static void TearDownTestSuite()
    {
        delete s_fonts;
        s_fonts = nullptr;
    }

    static std::unique_ptr<RasterFont> make(const Request& r)
    {
        LogFont lf{.height = r.height,
                   .width = r.width,
                   .weight = r.weight,
                   .italic = uint8_t(r.italic),
                   .underline = uint8_t(r.underline),
                   .strikeOut = uint8_t(r.strikeOut),
                   .charSet = DEFAULT_CHARSET,
                   .outPrecision = OUT_TT_PRECIS,
                   .quality = PROOF_QUALITY};
        lf.setFaceName(QString::fromLatin1(r.face));
        return RasterFont::create(lf, s_fonts->catalog());
    }

    // One character drawn at (x, y) on a cleared surface.
    static RasterSurface drawn(const RasterFont& font, char16_t ch, int x = 10, int y = 0, int w = 300, int h = 300)
    {
        RasterSurface s(w, h);
        EXPECT_TRUE(s.textOut(font, x, y, ch));
        return s;
    }

    static TestFonts* s_fonts;
};

TestFonts* RasterFontTest::s_fonts = nullptr;

TEST_F(RasterFontTest, SpaceIsBlankWithAPositiveAdvance)
{
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Math TeX Gyre"}) {
        const auto font = make({.face = face, .height = -40});
        ASSERT_TRUE(font) << face;
        const auto extent = font->textExtent(u" ");
        ASSERT_TRUE(extent.has_value());
        EXPECT_GT(extent->width(), 0) << face;
        EXPECT_EQ(extent->height(), font->cellHeight()) << face;
        EXPECT_EQ(font->charWidth(U' '), extent->width());
        EXPECT_EQ(inkCount(drawn(*font, u' ')), 0) << face;
        EXPECT_GT(inkCount(drawn(*font, u'H')), 0) << face;
    }
}

// A negative height is the em, a positive one the cell (usWinAscent + usWinDescent scaled), 0 a default cell.
TEST_F(RasterFontTest, HeightSignsChooseCharacterOrCellHeight)
{
    struct Case {
        int height;
        int ppem;
        int cell;
        int ascent;
    };
    // DejaVu Sans: 2048 units per em, usWinAscent 1901, usWinDescent 483.
    const Case cases[] = {
        {-40, 40, 37 + 9, 37}, {40, 34, 40, 32},           {46, 40, 46, 37},
        {0, 14, 16, 13},       {-200, 200, 186 + 47, 186}, {-1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const auto font = make({.height = c.height});
        ASSERT_TRUE(font) << c.height;
        EXPECT_EQ(font->metrics().pixelsPerEm, c.ppem) << c.height;
        EXPECT_EQ(font->cellHeight(), c.cell) << c.height;
        EXPECT_EQ(font->metrics().ascent, c.ascent) << c.height;
        EXPECT_EQ(font->textExtent(u"x")->height(), c.cell) << c.height;
        EXPECT_EQ(font->metrics().internalLeading, c.cell - c.ppem) << c.height;
    }
    // The same em from either side draws the same glyphs.
    const auto byEm = make({.height = -40});
    const auto byCell = make({.height = 46});
    for (char16_t ch : u"Hg@") {
        if (ch) {
            EXPECT_EQ(picture(drawn(*byEm, ch), 0, 0, 80, 60), picture(drawn(*byCell, ch), 0, 0, 80, 60));
        }
    }
}

TEST_F(RasterFontTest, WidthStretchesToTheAskedAverageWidth)
{
    const auto natural = make({.height = -40});
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->metrics().aveCharWidth, 20); // xAvgCharWidth 1038 of 2048 at 40 pixels per em
    const auto meanAdvance = [](const RasterFont& f) {
        double sum = 0;
        for (char32_t c = 32; c < 127; ++c)
            sum += *f.charWidth(c);
        return sum / 95;
    };
    const double naturalAverage = 1038.0 * 40 / 2048;
    for (int width : {8, 15, 20, 30, 61}) {
        const auto stretched = make({.height = -40, .width = width});
        ASSERT_TRUE(stretched) << width;
        EXPECT_NEAR(stretched->metrics().aveCharWidth, width, 1) << width;
        // Every advance scales with the width; their mean follows within a dot.
        EXPECT_NEAR(meanAdvance(*stretched), meanAdvance(*natural) * width / naturalAverage, 1.0) << width;
        EXPECT_EQ(stretched->cellHeight(), natural->cellHeight()) << "the height is not touched";
    }
    // The sign of the width does not matter.
    EXPECT_EQ(make({.height = -40, .width = -30})->charWidth(U'M'),
              make({.height = -40, .width = 30})->charWidth(U'M'));
}

TEST_F(RasterFontTest, BoldAndItalicFacesAreChosenOrSynthesised)
{
    const auto regular = make({.face = "DejaVu Sans Mono"});
    const auto bold = make({.face = "DejaVu Sans Mono", .weight = FW_BOLD});
    const auto italic = make({.face = "DejaVu Sans Mono", .italic = true});
    ASSERT_TRUE(regular && bold && italic);
    EXPECT_EQ(QFileInfo(bold->fileName()).fileName(), "DejaVuSansMono-Bold.ttf");
    EXPECT_EQ(QFileInfo(italic->fileName()).fileName(), "DejaVuSansMono-Oblique.ttf");
    EXPECT_FALSE(bold->synthesizedBold() || italic->synthesizedItalic());
    EXPECT_EQ(bold->faceName(), "DejaVu Sans Mono");
    EXPECT_EQ(bold->metrics().weight, 700);
    EXPECT_TRUE(italic->metrics().italic);
    EXPECT_GT(inkCount(drawn(*bold, u'H')), inkCount(drawn(*regular, u'H')));

    // A family with one regular face: thicker and slanted outlines of that face.
    const auto plain = make({.face = "DejaVu Math TeX Gyre"});
    const auto fakeBold = make({.face = "DejaVu Math TeX Gyre", .weight = FW_BOLD});
    const auto fakeItalic = make({.face = "DejaVu Math TeX Gyre", .italic = true});
    ASSERT_TRUE(plain && fakeBold && fakeItalic);
    EXPECT_TRUE(fakeBold->synthesizedBold());
    EXPECT_TRUE(fakeItalic->synthesizedItalic());
    EXPECT_EQ(fakeBold->metrics().weight, 700);
    EXPECT_TRUE(fakeItalic->metrics().italic);
    EXPECT_GT(inkCount(drawn(*fakeBold, u'H')), inkCount(drawn(*plain, u'H')) * 11 / 10);
    EXPECT_GE(*fakeBold->charWidth(U'H'), *plain->charWidth(U'H'));
    EXPECT_EQ(fakeItalic->charWidth(U'H'), plain->charWidth(U'H')) << "a slant does not change the advance";

    // The slanted upright stroke of "I" leans right: its ink starts further right at the top than at the bottom.
    const RasterSurface slanted = drawn(*fakeItalic, u'I', 10, 0);
    const int ascent = fakeItalic->metrics().ascent;
    const auto firstInk = [&](int y) {
        for (int x = 0; x < slanted.width(); ++x)
            if (slanted.pixel(x, y) == RasterSurface::Ink)
                return x;
        return -1;
    };
    int top = 0;
    while (top < ascent && firstInk(top) < 0)
        ++top;
    ASSERT_LT(top, ascent);
    EXPECT_GE(firstInk(top), firstInk(ascent - 1) + 3);
}

TEST_F(RasterFontTest, AGlyphMeasuredBeforeItIsDrawnHasItsDrawnAdvance)
{
    // Measuring keeps advances without images; drawing afterwards, or measuring a drawn glyph, must agree, also
    // where bold is synthesised (which widens the advance).
    const std::u16string text = u"Wg@ 1";
    for (const char* face : {"DejaVu Sans", "DejaVu Math TeX Gyre"}) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            SCOPED_TRACE(testing::Message() << face << " " << weight);
            const auto measuredFirst = make({.face = face, .weight = weight});
            const auto drawnFirst = make({.face = face, .weight = weight});
            ASSERT_TRUE(measuredFirst && drawnFirst);
            const int width = measuredFirst->textExtent(text)->width();
            int advances = 0;
            for (char16_t ch : text) {
                (void)drawn(*drawnFirst, ch);
                advances += drawnFirst->renderGlyph(ch)->advance;
            }
            EXPECT_EQ(width, advances);
            EXPECT_EQ(drawnFirst->textExtent(text)->width(), width);
            EXPECT_EQ(inkCount(drawn(*measuredFirst, u'W')), inkCount(drawn(*drawnFirst, u'W')));
        }
    }
}

TEST_F(RasterFontTest, UnknownFaceIsSubstituted)
{
    const auto font = make({.face = "No Such Face At All"});
    ASSERT_TRUE(font);
    EXPECT_TRUE(s_fonts->catalog()->trueTypeFamilies().contains(font->faceName())) << font->faceName().toStdString();
    EXPECT_GT(inkCount(drawn(*font, u'A')), 0);
    EXPECT_TRUE(make({.face = ""})) << "an empty name gets a face too";
}

// U+0000, characters the face lacks and a lone surrogate all draw glyph 0, the .notdef box.
TEST_F(RasterFontTest, MissingCharactersDrawTheNotdefBox)
{
    const auto font = make({.face = "DejaVu Sans Mono"});
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasGlyph(0xE000));
    EXPECT_FALSE(font->hasGlyph(0));
    EXPECT_TRUE(font->hasGlyph(U'A'));
    const RasterSurface notdef = drawn(*font, u'\0');
    EXPECT_GT(inkCount(notdef), 0);
    EXPECT_TRUE(sameRows(notdef, drawn(*font, u'\uE000')));
    EXPECT_TRUE(sameRows(notdef, drawn(*font, u'\xD800')));
    EXPECT_FALSE(sameRows(notdef, drawn(*font, u'A')));
    // A character beyond the first plane that the face lacks is one .notdef, not two.
    EXPECT_EQ(font->textExtent(u"\U0010FFFD")->width(), *font->charWidth(0));
}

// The layer adds nothing to FreeType's own bi-level rendering of a glyph: same pixels, same advance.
TEST_F(RasterFontTest, GlyphsMatchAPlainFreeTypeRendering)
{
    for (int ppem : {12, 24, 40, 97}) {
        const auto font = make({.face = "DejaVu Sans", .height = -ppem});
        ASSERT_TRUE(font);
        const PlainFreeType plain(TestFonts::dejaVuPath("DejaVuSans.ttf"), ppem);
        for (char16_t ch : std::u16string_view(u"gA@\u00e9%")) {
            RasterSurface expected(300, 200);
            const int advance = plain.draw(expected, 20, 5 + font->metrics().ascent, ch);
            const RasterSurface actual = drawn(*font, ch, 20, 5, 300, 200);
            EXPECT_EQ(font->charWidth(ch), advance) << ppem << " " << int(ch);
            EXPECT_EQ(picture(actual, 0, 0, 140, 130), picture(expected, 0, 0, 140, 130)) << ppem << " " << int(ch);
        }
    }
}

// Bars run exactly across the advance, inside the cell, where the lowest lit pixel of the middle column finds
// them.
TEST_F(RasterFontTest, UnderlineAndStrikeOutBarsLieInsideTheCell)
{
    struct Case {
        const char* face;
        int height;
    };
    for (const Case c :
         {Case{"DejaVu Sans", -40}, Case{"DejaVu Sans", -12}, Case{"DejaVu Sans Mono", 16}, Case{"DejaVu Sans", -200},
          Case{"DejaVu Math TeX Gyre", -30}, Case{"DejaVu Sans", -2}, Case{"DejaVu Sans", -1}}) {
        for (int kind = 0; kind < 2; ++kind) {
            const auto font =
                make({.face = c.face, .height = c.height, .underline = kind == 0, .strikeOut = kind == 1});
            ASSERT_TRUE(font);
            const RasterFont::Bar bar = kind == 0 ? font->underlineBar() : font->strikeOutBar();
            const int h = font->cellHeight();
            const int w = *font->charWidth(U' ');
            RasterSurface s(600, 480);
            s.textOut(*font, 0, 0, u' ');
            if (w == 0) { // a space one pixel high has no advance, so no bar
                EXPECT_EQ(inkCount(s), 0);
                continue;
            }
            ASSERT_GE(bar.thickness, 1);
            ASSERT_GE(bar.top, 0);
            ASSERT_LE(bar.top + bar.thickness, h) << c.face << " " << c.height;
            int pos = -1;
            for (int y = h - 1; y >= 0 && pos < 0; --y)
                if (s.pixel(w / 2, y) != RasterSurface::Blank)
                    pos = y;
            int thick = 0;
            while (pos - thick >= 0 && s.pixel(w / 2, pos - thick) != RasterSurface::Blank)
                ++thick;
            EXPECT_EQ(pos, bar.top + bar.thickness - 1) << c.face << " " << c.height << " kind " << kind;
            EXPECT_EQ(thick, bar.thickness) << c.face << " " << c.height << " kind " << kind;
            EXPECT_EQ(s.pixel(0, pos), RasterSurface::Ink);
            EXPECT_EQ(s.pixel(w - 1, pos), RasterSurface::Ink);
            EXPECT_EQ(s.pixel(w, pos), RasterSurface::Blank);
            EXPECT_EQ(inkCount(s), w * bar.thickness) << "nothing but the bar";
        }
    }
    // DejaVu Sans at 40 pixels: underline 40 units below the baseline, 90 thick; strike-out top 530 units up,
    // 102 thick.
    const auto both = make({.height = -40, .underline = true, .strikeOut = true});
    EXPECT_EQ(both->underlineBar().top, 37 + 1);
    EXPECT_EQ(both->underlineBar().thickness, 2);
    EXPECT_EQ(both->strikeOutBar().top, 37 - 10);
    EXPECT_EQ(both->strikeOutBar().thickness, 2);
    // Over several characters a bar spans their summed advances.
    RasterSurface s(600, 100);
    s.textOut(*both, 3, 0, u"ab c");
    const int span = both->textExtent(u"ab c")->width();
    const int row = both->underlineBar().top;
    EXPECT_EQ(s.pixel(2, row), RasterSurface::Blank);
    EXPECT_EQ(s.pixel(3, row), RasterSurface::Ink);
    EXPECT_EQ(s.pixel(3 + span - 1, row), RasterSurface::Ink);
    EXPECT_EQ(s.pixel(3 + span, row), RasterSurface::Blank);
}

// Text partly or wholly off the surface draws exactly its visible part and nothing past the edges.
TEST_F(RasterFontTest, InkOutsideTheSurfaceIsClipped)
{
    const auto font = make({.height = -60, .underline = true});
    ASSERT_TRUE(font);
    const int cell = font->cellHeight();
    RasterSurface reference(200, 200);
    reference.textOut(*font, 50, 50, u"W@");
    for (const auto& [x, y] :
         {std::pair{-20, -30}, std::pair{-70, 10}, std::pair{30, 25}, std::pair{30, -cell + 2}, std::pair{-500, 0},
          std::pair{0, 500}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX - 5, 0}}) {
        RasterSurface small(45, 37);
        small.fillRect(0, 0, 45, 37, true); // the opaque cell clears only what lies on the surface
        ASSERT_TRUE(small.textOut(*font, x, y, u"W@"));
        for (int py = 0; py < small.height(); ++py)
            for (int px = 0; px < small.width(); ++px) {
                const long rx = long(px) - x + 50, ry = long(py) - y + 50;
                const bool inCell =
                    rx >= 50 && rx < 50 + font->textExtent(u"W@")->width() && ry >= 50 && ry < 50 + cell;
                const int expected =
                    inCell ? reference.pixel(int(rx), int(ry)) : RasterSurface::Ink; // outside the cell: untouched
                ASSERT_EQ(small.pixel(px, py), expected) << "text at " << x << "," << y << " pixel " << px << "," << py;
            }
    }
}

// Glyphs too large to keep are rendered where they are drawn, with the same pixels.
TEST_F(RasterFontTest, VeryLargeGlyphsDrawLikeSmallOnes)
{
    const auto font = make({.height = -2000});
    ASSERT_TRUE(font);
    RasterSurface big(2200, 2400);
    ASSERT_TRUE(big.textOut(*font, 0, 0, u'M'));
    const PlainFreeType plain(TestFonts::dejaVuPath("DejaVuSans.ttf"), 2000);
    RasterSurface expected(2200, 2400);
    plain.draw(expected, 0, font->metrics().ascent, U'M');
    EXPECT_TRUE(sameRows(big, expected));

    RasterSurface window(100, 80);
    ASSERT_TRUE(window.textOut(*font, -900, -1200, u'M'));
    EXPECT_EQ(picture(window, 0, 0, 100, 80), picture(big, 900, 1200, 100, 80));
}

TEST_F(RasterFontTest, OpaqueCellsClearWhatLiesUnderThem)
{
    const auto font = make({.height = -30});
    RasterSurface s(100, 60);
    s.textOut(*font, 0, 0, u'H');
    s.setBackgroundOpaque(false);
    s.textOut(*font, 0, 0, u' ');
    EXPECT_GT(inkCount(s), 0);
    s.setBackgroundOpaque(true);
    s.textOut(*font, 0, 0, u' ');
    // The space's cell is narrower than the H: only the columns it covers are cleared.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < *font->charWidth(U' '); ++x)
            ASSERT_EQ(s.pixel(x, y), RasterSurface::Blank);
}

TEST_F(RasterFontTest, ImpossibleFontsAreRefused)
{
    LogFont turned{.height = -20, .escapement = 900};
    EXPECT_EQ(RasterFont::create(turned, s_fonts->catalog()), nullptr);
    EXPECT_EQ(RasterFont::create(LogFont{.height = -20}, nullptr), nullptr);
    EXPECT_EQ(make({.height = -16385}), nullptr);
    EXPECT_EQ(make({.height = INT_MIN}), nullptr);
    EXPECT_EQ(make({.height = -20, .width = INT_MIN}), nullptr);
    EXPECT_NE(make({.height = -16384}), nullptr);
}

TEST_F(RasterFontTest, FontsComeFromTheCurrentCatalog)
{
    FontCatalog::setCurrent(s_fonts->catalog());
    LogFont lf{.height = -20};
    lf.setFaceName(QStringLiteral("DejaVu Sans Mono"));
    const auto font = RasterFont::create(lf);
    FontCatalog::setCurrent(nullptr);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->fileName().startsWith(s_fonts->fontFolder()));
    EXPECT_TRUE(font->metrics().fixedPitch);
}
