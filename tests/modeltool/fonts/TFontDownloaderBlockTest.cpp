// Whole soft-font blocks of a code page, pinned by their hashes: the renderer's fast paths (partial clearing, the
// bounded scans, the block turn) must give the very bytes the straightforward drawing gave. The hashes were taken
// from the renderer as first written, with Debian 12's FreeType and fonts-dejavu-core.
#include "modeltool/common/ModelParams.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "platform/raster/FontCatalog.h"
#include "support/TestFontsSuite.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

struct BlockCase {
    const char* face;
    int32_t height;
    int32_t width;
    int32_t style;
    bool underline;
    bool strikeOut;
    int32_t dir;
    int32_t length;
    const char* sha256; // first 16 hex digits
    int32_t estimate;
};

const BlockCase kCases[] = {
    {"DejaVu Sans", 24, 0, 0, false, false, 0, 13903, "d6e023dae37bddc2", 13216},
    {"DejaVu Sans", 24, 0, 0, false, false, 1, 13643, "63eee5167c77b99b", 12956},
    {"DejaVu Sans", 64, 0, 0, false, false, 0, 88155, "2d127e5135d68cad", 87468},
    {"DejaVu Sans", 64, 0, 0, false, false, 1, 87797, "2d7d898daf5670c3", 87110},
    {"DejaVu Sans", 200, 0, 0, false, false, 0, 810129, "3418e8ec1f786391", 809442},
    {"DejaVu Sans", 200, 0, 0, false, false, 1, 816867, "908e7b95db0b28b2", 816180},
    {"DejaVu Sans", 64, 0, 3, true, true, 0, 95629, "4b4c545e4f16fb1d", 94942},
    {"DejaVu Sans", 64, 0, 3, true, true, 1, 96737, "d49e39ba52fc1dad", 96050},
    // Narrow cells: the measuring scan stops short of wide glyphs.
    {"DejaVu Sans", 21, 3, 1, true, false, 0, 6063, "4f95fd7bad2f4305", 5376},
    {"DejaVu Sans", 21, 3, 1, true, false, 1, 3318, "6e6e27994d847b18", 2631},
    {"DejaVu Sans", 40, 4, 2, false, true, 1, 7005, "33868da40a424fe8", 6318},
    {"DejaVu Sans", 37, 30, 0, false, false, 0, 48030, "3e5d5b2d9c2dcd91", 47343},
    {"DejaVu Sans", 150, 0, 1, true, false, 1, 457759, "33aa1e1e1c7bb3ad", 457072},
    {"DejaVu Sans Mono", 50, 0, 2, false, false, 0, 52655, "811f8e1d4810af62", 51968},
    {"DejaVu Sans Mono", 50, 0, 2, false, false, 1, 54455, "cdba04f206a1891b", 53768},
    {"DejaVu Sans Mono", 9, 0, 0, true, true, 1, 2943, "fdf1075355b29277", 2256},
};

using TFontDownloaderBlockTest = TestFontsSuite;

} // namespace

TEST_F(TFontDownloaderBlockTest, CodePageBlocksKeepTheirBytes)
{
    QList<int32_t> list;
    for (int32_t code = 32; code <= 255; ++code)
        list.append(CodePages::characterEntry(char16_t(code), code));
    // One object for all, as the program keeps one: what one font leaves on the surface must not reach the next.
    TFontDownloader dl;
    for (const BlockCase& c : kCases) {
        dl.setFontname(QString::fromLatin1(c.face));
        dl.setFontHeight(c.height);
        dl.setFontWidth(c.width);
        dl.setFontStyle(c.style);
        dl.setFontUnderline(c.underline);
        dl.setFontStrikeout(c.strikeOut);
        dl.BuildFontData('c', c.dir, list, int32_t(list.size()));
        const QByteArray hash =
            QCryptographicHash::hash(dl.FontBlock(), QCryptographicHash::Sha256).toHex().left(16);
        int32_t estimate = -1;
        bool ok = false;
        dl.EstimateMemory(c.dir, list, int32_t(list.size()), estimate, ok);
        EXPECT_TRUE(ok);
        const std::string actual = "{\"" + std::string(c.face) + "\", " + std::to_string(c.height) + ", " +
                                   std::to_string(c.width) + ", " + std::to_string(c.style) + ", " +
                                   (c.underline ? "true" : "false") + ", " + (c.strikeOut ? "true" : "false") +
                                   ", " + std::to_string(c.dir) + ", " + std::to_string(dl.BlockLength()) +
                                   ", \"" + hash.toStdString() + "\", " + std::to_string(estimate) + "},";
        EXPECT_EQ(dl.BlockLength(), c.length) << actual;
        EXPECT_EQ(hash.toStdString(), c.sha256) << actual;
        EXPECT_EQ(estimate, c.estimate) << actual;
    }
}

// The memory estimate counts the very rows the block holds, also for synthesised styles, ink left of the pen and
// glyphs beyond the cell.
TEST_F(TFontDownloaderBlockTest, TheBlockHoldsTheGlyphsTheEstimateMeasures)
{
    QList<int32_t> list;
    for (int32_t code = 32; code <= 255; ++code)
        list.append(CodePages::characterEntry(char16_t(code), code));
    struct Case {
        const char* face;
        int32_t height;
        int32_t width;
        int32_t style;
        bool underline;
        int32_t dir;
    };
    const Case cases[] = {
        {"DejaVu Math TeX Gyre", 30, 0, 3, true, 0},
        {"DejaVu Math TeX Gyre", 30, 0, 1, false, 1},
        {"DejaVu Math TeX Gyre", 40, 12, 2, false, 0},
        {"DejaVu Sans", 7, 0, 1, false, 1},
        {"DejaVu Sans Mono", 120, 2, 3, true, 0},
    };
    TFontDownloader dl;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.style));
        dl.setFontname(QString::fromLatin1(c.face));
        dl.setFontHeight(c.height);
        dl.setFontWidth(c.width);
        dl.setFontStyle(c.style);
        dl.setFontUnderline(c.underline);
        ASSERT_NO_THROW(dl.BuildFontData('d', c.dir, list, int32_t(list.size())));
        int32_t estimate = -1;
        bool ok = false;
        dl.EstimateMemory(c.dir, list, int32_t(list.size()), estimate, ok);
        ASSERT_TRUE(ok);
        // Two commands (6 and 8 bytes), three bytes before each glyph's rows, a line end.
        EXPECT_EQ(dl.BlockLength(), 14 + 3 * list.size() + estimate + 1);
    }
}
