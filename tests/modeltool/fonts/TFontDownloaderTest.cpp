/*
 * Tests the soft-font block builder TFontDownloader against the raster layer used directly. A
 * block holds two commands ending in count, direction and cell bytes, then one record per
 * character, and finally a line end. Each record is a code, a spacing and a size byte followed by
 * dot rows, upright for direction 0 or turned clockwise for direction 1; parse splits a block back
 * into records so the tests can compare dots. Refused builds raise error 1 or 9 and leave the
 * previous block in place. Further tests cover EstimateMemory, IsCharsetSupported and
 * GetAverageWidth under the same settings, and SendFontData to files or a simulated port, with
 * GetDownloadState and AbortDownload.
 */
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/fonts/CodePages.h"
#include "platform/devices/PortMap.h"
#include "platform/raster/FontCatalog.h"
#include "platform/raster/RasterFont.h"
#include "platform/raster/RasterSurface.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/FileBytes.h"
#include "support/SimulatedPrinter.h"
#include "support/TestFontsSuite.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testenv::raisedBy;

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
// At 21 dots DejaVu Sans has a 24-dot cell, and "O" measures 17 dots.
constexpr int32_t kHeight = 21;
// Cell height the raster layer gives for kHeight; the first test asserts it before the header
// bytes rely on it.
constexpr int32_t kCell = 24;

// Pairs each character with a code byte counting up from firstCode, 65 by default, so record codes
// do not depend on which characters are drawn.
QList<int32_t> entries(std::u16string_view chars, int32_t firstCode = 65)
{
    QList<int32_t> list;
    for (char16_t c : chars)
        list.append(CodePages::characterEntry(c, firstCode++));
    return list;
}

// One character's record; rows and rowBytes are worked out by parse from the direction and the
// cell.
struct Record {
    uint8_t code = 0;
    uint8_t spacing = 0;
    uint8_t third = 0; // bytes per row upright, rows turned
    int32_t rows = 0;
    int32_t rowBytes = 0;
    QByteArray bits;

    // Column 0 is the top bit of the row's first byte; column 10, for example, is bit 5 of its
    // second byte.
    bool dot(int32_t row, int32_t column) const
    {
        return (uint8_t(bits[row * rowBytes + column / 8]) >> (7 - column % 8)) & 1;
    }
};

struct Block {
    QByteArray commands; // the 14 bytes up to the first record
    std::vector<Record> records;
};

// Splits a block along its record layout; fails the test when the bytes do not add up to it exactly.
Block parse(const QByteArray& data)
{
    Block block;
    if (data.size() < 15) {
        ADD_FAILURE() << "block of " << data.size() << " bytes";
        return block;
    }
    // Count, direction and cell are bytes 11, 12 and 13, the last three of the command header.
    block.commands = data.left(14);
    const int count = uint8_t(data[11]);
    const int dir = uint8_t(data[12]);
    const int cell = uint8_t(data[13]);
    qsizetype p = 14;
    for (int i = 0; i < count; ++i) {
        // A record needs its three header bytes; a shorter tail fails instead of reading past the
        // end.
        if (p + 3 > data.size()) {
            ADD_FAILURE() << "record " << i << " cut short";
            return block;
        }
        Record r;
        r.code = uint8_t(data[p]);
        r.spacing = uint8_t(data[p + 1]);
        r.third = uint8_t(data[p + 2]);
        // Upright records have cell rows of third bytes each; turned ones have third rows of (cell
        // + 7) / 8 bytes. For example, cell 24 turned with third 17 gives 17 rows of 3 bytes.
        r.rows = dir == 0 ? cell : r.third;
        r.rowBytes = dir == 0 ? r.third : (cell + 7) / 8;
        p += 3;
        // If the rows run past the data, mid returns what is left while p still advances, so the
        // size check below fails.
        r.bits = data.mid(p, qsizetype(r.rows) * r.rowBytes);
        p += qsizetype(r.rows) * r.rowBytes;
        block.records.push_back(r);
    }
    // Exactly one byte, the line end, must follow the last record.
    EXPECT_EQ(p + 1, data.size());
    EXPECT_EQ(data.back(), '\n');
    return block;
}

QByteArray commands(char letter, int n, int dir, int cell)
{
    // The first command is 6 bytes and the second 8, which makes the 14 that parse skips; its last
    // three raw bytes are count, direction and cell.
    return QByteArray("EK\"") + letter + "\"\nES\"" + letter + '"' + char(n) + char(dir) + char(cell);
}

// The row bits of a bar `width` dots wide: every dot of the width set, the bits after it blank.
QByteArray barRow(int width)
{
    QByteArray row((width + 7) / 8, char(0xFF));
    // For example, width 9 gives two bytes: 0xFF, then 0xFF shifted left by 7, which as a char
    // keeps only 0x80, one dot into the second byte.
    if (width % 8)
        row.back() = char(0xFF << (8 - width % 8));
    return row;
}

class TFontDownloaderTest : public TestFontsSuite {
protected:
    void SetUp() override
    {
        TestFontsSuite::SetUp();
        // After a fatal failure in the base SetUp, the downloader is left unconfigured and the
        // test body does not run.
        if (HasFatalFailure())
            return;
        dl.setFontname(kSans);
        dl.setFontHeight(kHeight);
    }

    // The face as the renderer is asked for it, made by the raster layer directly.
    static std::unique_ptr<RasterFont> reference(int32_t height, bool underline = false, bool strikeOut = false,
                                                 const QString& face = kSans)
    {
        // Height -21 is what gives the 24-dot cell asserted as kCell.
        LogFont lf{.height = -height,
                   .weight = FW_NORMAL,
                   .underline = uint8_t(underline),
                   .strikeOut = uint8_t(strikeOut),
                   .charSet = DEFAULT_CHARSET};
        lf.setFaceName(face);
        return RasterFont::create(lf);
    }

    // Set by SetUp to DejaVu Sans at 21 dots; each test changes settings on this one object
    // between builds.
    TFontDownloader dl;
};


} // namespace

TEST_F(TFontDownloaderTest, EmptyBlockHoldsOnlyTheCommands)
{
    ASSERT_EQ(reference(kHeight)->cellHeight(), kCell);
    // Nothing has been built yet, so the length is zero.
    EXPECT_EQ(dl.BlockLength(), 0);
    for (const char letter : {'a', 'z'})
        for (const int dir : {0, 1}) {
            // With no entries the block is just the 14 command bytes and the line end, 15 bytes,
            // for both letters and both directions.
            dl.BuildFontData(uint8_t(letter), dir, {}, 0);
            EXPECT_EQ(dl.FontBlock(), commands(letter, 0, dir, kCell) + '\n');
            EXPECT_EQ(dl.BlockLength(), 15);
        }
}

TEST_F(TFontDownloaderTest, LetterCountAndDirectionAreRefusedBeforeDrawing)
{
    // The block that every refused call below must leave untouched.
    dl.BuildFontData('k', 0, entries(u"AB"), 2);
    const QByteArray good = dl.FontBlock();
    // 256 entries with codes from 0, one more than the count byte can hold.
    const QList<int32_t> many = entries(std::u16string(256, u'A'), 0);

    struct Case {
        int letter;
        int dir;
        int n;
        int error;
    };
    const Case cases[] = {
        {'A', 0, 1, 1},   {'{', 0, 1, 1},  {'`', 0, 1, 1}, {0xE4, 0, 1, 1}, // letters outside a to z
        {'a', 0, 256, 1}, {'a', 0, -1, 1},                                  // the count byte would not hold them
        {'a', 2, 1, 1},   {'a', -1, 1, 1},                                  // no such direction
        {'a', 0, 3, 9},                                                     // more than the list holds
    };
    for (const Case& c : cases) {
        // An impossible style raises 9 as soon as anything is drawn: these refusals come first.
        dl.setFontStyle(c.error == 1 ? 7 : 0);
        // Error-1 cases get the 256-entry list so only the letter, count or direction decides; the
        // error-9 case asks for 3 entries out of 2.
        const QList<int32_t> list = c.error == 9 ? entries(u"AB") : many;
        EXPECT_EQ(raisedBy([&] { dl.BuildFontData(uint8_t(c.letter), c.dir, list, c.n); }).number, c.error)
            << c.letter << " " << c.dir << " " << c.n;
        EXPECT_EQ(dl.FontBlock(), good);
        EXPECT_EQ(dl.BlockLength(), good.size());
    }

    dl.setFontStyle(0);
    dl.setFontHeight(8);
    // MaxChars entries give a count byte of 255 and exactly 255 records.
    dl.BuildFontData('a', 0, many, TFontDownloader::MaxChars);
    EXPECT_EQ(uint8_t(dl.FontBlock()[11]), 255);
    EXPECT_EQ(parse(dl.FontBlock()).records.size(), 255u);
}

TEST_F(TFontDownloaderTest, ACharacterThatDrawsNothingStopsTheBuildAndKeepsTheLastBlock)
{
    // A zero-width space: no ink and no advance.
    ASSERT_TRUE(reference(kHeight)->hasGlyph(0x200B));
    // Zero advance as well as no ink; the build of "AB", this character and "C" is refused with 1
    // and the "XY" block stays.
    ASSERT_EQ(reference(kHeight)->charWidth(0x200B), 0);
    dl.BuildFontData('a', 0, entries(u"XY"), 2);
    const QByteArray good = dl.FontBlock();
    EXPECT_EQ(raisedBy([&] { dl.BuildFontData('b', 0, entries(u"AB\u200BC"), 4); }).number, 1);
    EXPECT_EQ(dl.FontBlock(), good);
    EXPECT_EQ(dl.BlockLength(), good.size());

    // The estimate counts it as nothing.
    int32_t bytes = -1;
    bool ok = false;
    dl.EstimateMemory(0, entries(u"\u200B"), 1, bytes, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, 0);
}

TEST_F(TFontDownloaderTest, SpaceIsBlankAndAsWideAsItsAdvance)
{
    // The space's advance becomes the spacing byte, and each upright row takes (advance + 7) / 8
    // bytes, all zero.
    const int advance = *reference(kHeight)->charWidth(u' ');
    ASSERT_GT(advance, 0);
    const int b = (advance + 7) / 8;
    dl.BuildFontData('c', 0, entries(u" ", 32), 1);
    const QByteArray expected =
        commands('c', 1, 0, kCell) + char(32) + char(advance) + char(b) + QByteArray(b * kCell, '\0') + '\n';
    EXPECT_EQ(dl.FontBlock(), expected);

    // Turned, the size byte is the advance, now the row count, and each row is (24 + 7) / 8 = 3
    // bytes, so advance * 3 zero bytes.
    dl.BuildFontData('c', 1, entries(u" ", 32), 1);
    EXPECT_EQ(dl.FontBlock(), commands('c', 1, 1, kCell) + char(32) + char(advance) + char(advance) +
                                  QByteArray(advance * 3, '\0') + '\n');
}

TEST_F(TFontDownloaderTest, BarsCoverTheGlyphWidthOnTheFontsOwnRows)
{
    // Both bars on and a space drawn, so the only ink comes from the bars.
    dl.setFontUnderline(true);
    dl.setFontStrikeout(true);
    std::vector<int> widths;
    for (const int height : {kHeight, 25, 28, 60}) {
        dl.setFontHeight(height);
        // Each bar comes from a reference font with only that line on; the rows it covers must lie
        // inside the cell.
        const auto under = reference(height, true, false);
        const auto strike = reference(height, false, true);
        const int cell = under->cellHeight();
        const int advance = *under->charWidth(u' ');
        widths.push_back(advance);
        std::vector<bool> barRows(size_t(cell), false);
        for (const RasterFont::Bar bar : {under->underlineBar(), strike->strikeOutBar()}) {
            ASSERT_GE(bar.top, 0);
            ASSERT_LE(bar.top + bar.thickness, cell);
            for (int y = bar.top; y < bar.top + bar.thickness; ++y)
                barRows[size_t(y)] = true;
        }

        // Upright rows are fully set across the advance on bar rows and blank elsewhere.
        QByteArray upright;
        for (int y = 0; y < cell; ++y)
            upright += barRows[size_t(y)] ? barRow(advance) : QByteArray((advance + 7) / 8, '\0');
        // The record code is 65, the first code entries assigns, even though the character is a
        // space.
        dl.BuildFontData('d', 0, entries(u" "), 1);
        EXPECT_EQ(dl.FontBlock(),
                  commands('d', 1, 0, cell) + char(65) + char(advance) + char((advance + 7) / 8) + upright + '\n')
            << height;

        // Turned, each bar is a column: bit cell - 1 - y of every row.
        QByteArray column((cell + 7) / 8, '\0');
        // For example, with cell 24 and y 20 the bit is 3, which sets mask 0x10 in byte 0.
        for (int y = 0; y < cell; ++y)
            if (barRows[size_t(y)])
                column[(cell - 1 - y) / 8] = char(uint8_t(column[(cell - 1 - y) / 8]) | (0x80 >> ((cell - 1 - y) % 8)));
        dl.BuildFontData('d', 1, entries(u" "), 1);
        EXPECT_EQ(dl.FontBlock(), commands('d', 1, 1, cell) + char(65) + char(advance) + char(advance) +
                                      column.repeated(advance) + '\n')
            << height;
    }
    // Widths of one byte, a full byte and one dot into a second byte were among them.
    EXPECT_NE(std::find(widths.begin(), widths.end(), 8), widths.end());
    EXPECT_NE(std::find(widths.begin(), widths.end(), 9), widths.end());
}

TEST_F(TFontDownloaderTest, TurnedGlyphIsTheUprightOneTurnedClockwise)
{
    for (const bool underline : {false, true})
        for (const int height : {kHeight, 47}) {
            dl.setFontUnderline(underline);
            dl.setFontHeight(height);
            const QList<int32_t> list = entries(u"RgO7");
            // The same four characters are built both ways so they can be compared dot by dot.
            dl.BuildFontData('e', 0, list, list.size());
            const Block upright = parse(dl.FontBlock());
            dl.BuildFontData('e', 1, list, list.size());
            const Block turned = parse(dl.FontBlock());
            ASSERT_EQ(upright.records.size(), 4u);
            ASSERT_EQ(turned.records.size(), 4u);
            // Read from the downloader for the current height, after the builds.
            const int cell = dl.CellHeight();
            for (size_t i = 0; i < 4; ++i) {
                const Record& u = upright.records[i];
                const Record& t = turned.records[i];
                const int width = u.spacing;
                EXPECT_EQ(u.code, t.code);
                EXPECT_EQ(t.spacing, width);
                // Upright, the third byte is bytes per row; turned, it is the row count. Both
                // follow from the spacing.
                EXPECT_EQ(u.third, (width + 7) / 8);
                EXPECT_EQ(t.third, width);
                bool ink = false;
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < u.rowBytes * 8; ++x) {
                        // Bits past the spacing in an upright row must be blank.
                        ASSERT_FALSE(x >= width && u.dot(y, x)) << "padding of row " << y;
                        if (x < width) {
                            ink = ink || u.dot(y, x);
                            // Upright dot (y, x) is turned dot (x, cell - 1 - y), so the top
                            // upright row becomes the last column of each turned row.
                            ASSERT_EQ(u.dot(y, x), t.dot(x, cell - 1 - y)) << i << " " << y << " " << x;
                        }
                    }
                // At least one dot per character is set, so blank glyphs cannot pass the
                // comparison.
                EXPECT_TRUE(ink);
                // Turned rows hold cell dots; any padding bits past them must be clear.
                for (int r = 0; r < t.rows; ++r)
                    for (int c = cell; c < t.rowBytes * 8; ++c)
                        ASSERT_FALSE(t.dot(r, c)) << "padding of turned row " << r;
            }
        }
}

TEST_F(TFontDownloaderTest, SeventeenDotGlyphInATwentyFourDotCell)
{
    dl.BuildFontData('f', 0, entries(u"O"), 1);
    // Byte 15 is the first record's spacing: 17 dots for "O".
    ASSERT_EQ(uint8_t(dl.FontBlock()[15]), 17);
    // Upright: 3 header bytes plus 24 rows of (17 + 7) / 8 = 3 bytes makes 75, after the 15 fixed
    // bytes.
    EXPECT_EQ(dl.BlockLength(), 15 + 75);
    EXPECT_EQ(dl.FontBlock().mid(14, 3), QByteArray("A\x11\x03"));
    dl.BuildFontData('f', 1, entries(u"O"), 1);
    // Turned: 3 header bytes plus 17 rows of 3 bytes makes 54.
    EXPECT_EQ(dl.BlockLength(), 15 + 54);
    EXPECT_EQ(dl.FontBlock().mid(14, 3), QByteArray("A\x11\x11"));
}

TEST_F(TFontDownloaderTest, MissingCharactersAndUPlus0000DrawTheFaceBox)
{
    ASSERT_FALSE(reference(kHeight)->hasGlyph(0x4E00));
    // The explicit length 2 keeps the NUL as a character.
    dl.BuildFontData('g', 0, entries(std::u16string_view(u"\u0000\u4E00", 2)), 2);
    const Block block = parse(dl.FontBlock());
    ASSERT_EQ(block.records.size(), 2u);
    const Record& box = block.records[0];
    // U+0000 and the missing character give the same box: equal spacing, equal rows, and not all
    // blank.
    EXPECT_EQ(box.spacing, block.records[1].spacing);
    EXPECT_EQ(box.bits, block.records[1].bits);
    EXPECT_NE(box.bits.count('\0'), box.bits.size());
}

TEST_F(TFontDownloaderTest, CellsAndGlyphsBeyondAByteAreRefused)
{
    // At 219 the cell is 255, the largest the cell byte holds; this build must succeed.
    dl.setFontHeight(219);
    ASSERT_EQ(reference(219)->cellHeight(), 255);
    dl.BuildFontData('h', 0, entries(u"A"), 1);
    EXPECT_EQ(uint8_t(dl.FontBlock()[13]), 255);
    const QByteArray good = dl.FontBlock();

    struct Case {
        int height;
        int width;
        const char16_t* chars;
    };
    // 300 gives a cell that the drawing surface holds but a block's byte does not.
    for (const Case c : {Case{220, 0, u"A"}, Case{300, 0, u"A"}, Case{40, 200, u"W"}}) {
        dl.setFontHeight(c.height);
        dl.setFontWidth(c.width);
        // 220 and 300 give cells past 255, and width 200 makes "W" too wide. Each raises 1 and
        // keeps the height-219 block.
        EXPECT_EQ(raisedBy([&] { dl.BuildFontData('h', 0, entries(c.chars), 1); }).number, 1) << c.height;
        EXPECT_EQ(dl.FontBlock(), good);
        // A refused estimate clears ok and leaves bytes as it was.
        int32_t bytes = 1234;
        bool ok = true;
        dl.EstimateMemory(0, entries(c.chars), 1, bytes, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(bytes, 1234);
    }

    // Taller than the drawing surface: the rows cannot be read back.
    dl.setFontWidth(0);
    dl.setFontHeight(420);
    // SetupFont alone raises 1 at height 420.
    EXPECT_EQ(raisedBy([&] { dl.SetupFont(); }).number, 1);
}

TEST_F(TFontDownloaderTest, EstimateCountsOnlyTheGlyphRows)
{
    // Strikeout on, so bar dots sit in the rows the estimate must count.
    dl.setFontStrikeout(true);
    const QList<int32_t> list = entries(u"AgW .");
    for (const int dir : {0, 1}) {
        dl.BuildFontData('i', dir, list, list.size());
        int32_t bytes = -1;
        bool ok = false;
        dl.EstimateMemory(dir, list, list.size(), bytes, ok);
        EXPECT_TRUE(ok);
        // The estimate is the block minus its 15 fixed bytes and the 3 header bytes of each
        // record, that is, only the rows.
        EXPECT_EQ(bytes, dl.BlockLength() - 15 - 3 * list.size()) << dir;
    }
}

TEST_F(TFontDownloaderTest, GlyphIsThePlainDrawingInTheMeasuringFontsBox)
{
    // What the renderer is meant to do, with the raster layer alone: a font with both lines on draws the character
    // a space's width in; its ink within the scanned columns is the box; the plain font drawn with the box at
    // column 0 gives the rows.
    struct Expected {
        int width = 0;
        QByteArray rows;
    };
    // Builds one record's expected spacing and rows from the raster layer alone.
    const auto expected = [](int width, int style, char16_t ch) {
        // Styles 2 and 3 are bold, and odd styles are italic.
        LogFont lf{.height = -kHeight,
                   .width = width,
                   .weight = style >= 2 ? FW_BOLD : FW_NORMAL,
                   .italic = uint8_t(style % 2),
                   .charSet = DEFAULT_CHARSET};
        lf.setFaceName(kSans);
        const auto plain = RasterFont::create(lf);
        // The measuring font has both lines on, so its box takes in the bars.
        lf.underline = lf.strikeOut = 1;
        const auto measuring = RasterFont::create(lf);
        const int cell = plain->cellHeight();
        // The character is drawn a space's advance in, so ink left of the pen stays on the
        // surface.
        const int space = plain->textExtent(u" ")->width();
        RasterSurface surface;
        surface.textOut(*measuring, space, 0, ch);
        // Columns scanned are 8 times the width (or the cell when width is 0), capped at 2048,
        // minus 9, then rounded to whole bytes plus one. Width 3 gives (24 - 9) / 8 + 1 = 2 bytes,
        // 16 columns; width 0 with cell 24 gives 23 bytes, 184 columns.
        const int scanned = ((std::min(8 * (width ? width : cell), 2048) - 9) / 8 + 1) * 8;
        int left = -1;
        int right = -1;
        // The first and last columns holding any ink bound the box.
        for (int x = 0; x < scanned; ++x)
            for (int y = 0; y < cell; ++y)
                if (surface.pixel(x, y) == RasterSurface::Ink) {
                    left = left < 0 ? x : left;
                    right = x;
                    break;
                }
        Expected e;
        e.width = right - left + 1;
        RasterSurface drawn;
        // Drawn again so the box's left edge lands at column 0; only the box's columns are kept as
        // rows.
        drawn.textOut(*plain, space - left, 0, ch);
        for (int y = 0; y < cell; ++y) {
            QByteArray row((e.width + 7) / 8, '\0');
            for (int x = 0; x < e.width; ++x)
                if (drawn.pixel(x, y) == RasterSurface::Ink)
                    row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
            e.rows += row;
        }
        return e;
    };
    bool overhang = false;
    const std::u16string chars = u"fjW_ \u00C5";
    for (const int width : {0, 3, 14})
        for (int style = 0; style < 4; ++style) {
            dl.setFontWidth(width);
            dl.setFontStyle(style);
            dl.BuildFontData('j', 0, entries(chars), int32_t(chars.size()));
            const Block block = parse(dl.FontBlock());
            LogFont lf{.height = -kHeight,
                       .width = width,
                       .weight = style >= 2 ? FW_BOLD : FW_NORMAL,
                       .italic = uint8_t(style % 2)};
            lf.setFaceName(kSans);
            // The plain font's advance is compared with each measured box below.
            const auto plain = RasterFont::create(lf);
            for (size_t i = 0; i < chars.size(); ++i) {
                const Expected e = expected(width, style, chars[i]);
                EXPECT_EQ(block.records[i].spacing, e.width) << width << " " << style << " " << i;
                EXPECT_EQ(block.records[i].bits, e.rows) << width << " " << style << " " << i;
                // Records any natural-width box wider than its advance; the final check needs at
                // least one.
                overhang = overhang || (width == 0 && e.width > *plain->charWidth(chars[i]));
            }
        }
    // Italics measured wider than their advance.
    EXPECT_TRUE(overhang);
}

TEST_F(TFontDownloaderTest, CodePageSupportFollowsTheFace)
{
    dl.setFontHeight(33);
    dl.setFontWidth(5);
    dl.setFontStyle(2);
    bool ok = false;
    // All of code page 850 passes in bold at height 33 and width 5.
    const QList<int32_t> latin = CodePages::codeList(CodePages::text(850));
    dl.IsCharsetSupported(latin, latin.size(), ok);
    EXPECT_TRUE(ok);

    // A character that draws nothing counts as missing.
    dl.IsCharsetSupported(entries(u"A\u200B"), 2, ok);
    EXPECT_FALSE(ok);

    dl.setFontname(QStringLiteral("DejaVu Sans Mono"));
    // In the Mono face some of code page 862's characters are missing, so the list fails.
    const QList<int32_t> hebrew = CodePages::codeList(CodePages::text(862));
    dl.IsCharsetSupported(hebrew, hebrew.size(), ok);
    EXPECT_FALSE(ok);
    // Without the characters the face lacks, the rest passes.
    const auto face = reference(40, false, false, dl.fontname());
    // Only the entries whose characters the Mono face has.
    QList<int32_t> present;
    for (int32_t e : hebrew)
        if (face->hasGlyph(CodePages::entryCharacter(e)))
            present.append(e);
    ASSERT_LT(present.size(), hebrew.size());
    dl.IsCharsetSupported(present, present.size(), ok);
    EXPECT_TRUE(ok);
    // The answers found for one face are not another's: the face that has the characters passes.
    const auto sans = reference(40, false, false, kSans);
    ASSERT_TRUE(std::all_of(hebrew.begin(), hebrew.end(),
                            [&](int32_t e) { return sans->hasGlyph(CodePages::entryCharacter(e)); }));
    dl.setFontname(kSans);
    dl.IsCharsetSupported(hebrew, hebrew.size(), ok);
    EXPECT_TRUE(ok);

    // The support checks leave height, width and style as they were set.
    EXPECT_EQ(dl.FontHeight(), 33);
    EXPECT_EQ(dl.FontWidth(), 5);
    EXPECT_EQ(dl.FontStyle(), 2);
}

TEST_F(TFontDownloaderTest, AverageWidthIsTheMeanAdvanceAtNaturalWidth)
{
    dl.setFontWidth(30);
    // Width 30 is set, yet the average is over the natural-width advances of codes 32 to 127, 96
    // characters; the width stays 30.
    const auto face = reference(kHeight);
    double sum = 0;
    for (char16_t c = 32; c <= 127; ++c)
        sum += *face->charWidth(c);
    EXPECT_DOUBLE_EQ(dl.GetAverageWidth(), sum / 96);
    EXPECT_EQ(dl.FontWidth(), 30);
}

TEST_F(TFontDownloaderTest, SendsToPrintFilesAndReportsProgress)
{
    FakeClock clock(std::chrono::milliseconds(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fonts.prn"));
    int32_t count = -1;
    int32_t percent = -1;
    // Before any send the state reports not busy with count and percent 0.
    EXPECT_TRUE(dl.GetDownloadState(count, percent));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(percent, 0);

    int32_t result = 99;
    dl.SendFontData(QStringLiteral("FILE:") + path, true, result); // appending needs the file
    EXPECT_EQ(result, -1);

    dl.setFontHeight(40);
    dl.BuildFontData('k', 0, entries(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 26);
    const QByteArray block = dl.FontBlock();
    // More than three port blocks, so the send takes several writes.
    ASSERT_GT(block.size(), 3 * TPortIO::BlockSize);
    // false writes the file anew; true appends, so the file then holds the block twice.
    dl.SendFontData(QStringLiteral("FILE:") + path, false, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testenv::fileBytes(path), block);
    dl.SendFontData(QStringLiteral("FILE:") + path, true, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testenv::fileBytes(path), block + block);
    // After the send: not busy, the count equals the block size, and percent is 100.
    EXPECT_TRUE(dl.GetDownloadState(count, percent));
    EXPECT_EQ(count, block.size());
    EXPECT_EQ(percent, 100);
    // A fresh write replaces the doubled file.
    dl.SendFontData(QStringLiteral("FILE:") + path, false, result);
    EXPECT_EQ(testenv::fileBytes(path), block);
}

TEST_F(TFontDownloaderTest, SendsToThePrinterAndCancelsAfterTheBlockInProgress)
{
    FakeClock clock(std::chrono::milliseconds(1));
    FakeSysfs sys;
    FakeMessageBox boxes;
    SimulatedPrinter printer;
    // COM1 maps to the simulated printer's device.
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    dl.setFontHeight(40);
    dl.BuildFontData('m', 1, entries(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 26);
    const QByteArray block = dl.FontBlock();
    ASSERT_GT(block.size(), 3 * TPortIO::BlockSize);

    int32_t result = 99;
    dl.SendFontData(QStringLiteral("COM1:"), false, result);
    EXPECT_EQ(result, 0);
    // Port writes may arrive after SendFontData returns, so the test waits for them.
    ASSERT_TRUE(printer.waitForBytes(block.size(), std::chrono::seconds(5)));
    EXPECT_EQ(printer.received(), block);

    printer.clearReceived();
    FakeEventPump pump;
    std::vector<int32_t> seen;
    // Called during the send: busy and under 100 percent. Counts of 512 then 1024 show one call
    // per block; aborting on the second stops the send after that block.
    pump.onPump = [&](int n) {
        int32_t count = 0;
        int32_t percent = 0;
        EXPECT_FALSE(dl.GetDownloadState(count, percent)); // busy
        EXPECT_LT(percent, 100);
        seen.push_back(count);
        if (n == 2)
            dl.AbortDownload();
    };
    // A name holding "COM1:" in parentheses reaches the same port.
    dl.SendFontData(QStringLiteral("USB (COM1:)"), false, result);
    // -3 reports the abort, and only the first 1024 bytes arrive.
    EXPECT_EQ(result, -3);
    EXPECT_EQ(seen, (std::vector<int32_t>{512, 1024}));
    ASSERT_TRUE(printer.waitForBytes(1024, std::chrono::seconds(5)));
    EXPECT_EQ(printer.received(), block.left(1024));
    int32_t count = 0;
    int32_t percent = 0;
    EXPECT_TRUE(dl.GetDownloadState(count, percent));
    EXPECT_EQ(count, 1024);
    // Integer percent: 1024 * 100 divided by the block size, rounded down.
    EXPECT_EQ(percent, 1024 * 100 / block.size());

    // The port was closed, and the abort does not carry over to the next transfer.
    pump.onPump = nullptr;
    // An abort between sends is not kept; the next send delivers the whole block.
    dl.AbortDownload();
    printer.clearReceived();
    dl.SendFontData(QStringLiteral("COM1:"), false, result);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(printer.waitForBytes(block.size(), std::chrono::seconds(5)));
    EXPECT_EQ(printer.received(), block);
}
