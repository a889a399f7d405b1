/*
 * Checks a 1-bit-per-pixel raster surface: its size and row stride, refusal of bad sizes, clipped
 * rectangle fills, reads of whole row ranges, drawing of packed bitmaps at any offset, and the
 * tracked inked area. Pixels sit most significant bit first within each byte, and rows are padded
 * to whole 16-bit words whose padding bits must stay zero. fillRect takes left, top and exclusive
 * right and bottom edges and blanks unless its last argument is true, while drawBits only adds
 * ink. A surface whose construction failed reports isNull and refuses every call.
 */
#include "platform/raster/RasterSurface.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(RasterSurface, SizeStrideAndNullSurfaces)
{
    // A default surface is 2048 by 480; 2048 bits make 256 bytes per row, already a whole number
    // of words.
    const RasterSurface standard;
    EXPECT_EQ(standard.width(), 2048);
    EXPECT_EQ(standard.height(), 480);
    EXPECT_EQ(standard.stride(), 256);

    // Rows are padded to whole 16-bit words.
    struct Case {
        int width;
        int stride;
    };
    // Width 17 needs 3 bytes, rounded up to 4; width 33 needs 5, rounded up to 6; widths 1 and 16
    // both fit in one word.
    for (const Case c : {Case{1, 2}, Case{16, 2}, Case{17, 4}, Case{33, 6}})
        EXPECT_EQ(RasterSurface(c.width, 3).stride(), c.stride) << c.width;

    // Zero, negative, over-wide and over-large sizes all give a null surface, and each call below
    // reports failure with false, zero rows or Invalid.
    for (const auto& [w, h] :
         {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}, std::pair{40000, 10}, std::pair{32767, 32767}}) {
        RasterSurface bad(w, h);
        EXPECT_TRUE(bad.isNull()) << w << "x" << h;
        uint8_t buffer[16] = {};
        EXPECT_FALSE(bad.fillRect(0, 0, 1, 1));
        EXPECT_EQ(bad.readRows(0, 1, buffer, sizeof buffer), 0);
        EXPECT_EQ(bad.pixel(0, 0), RasterSurface::Invalid);
        EXPECT_FALSE(bad.drawBits(0, 0, buffer, 1, 8, 1));
    }
}

TEST(RasterSurface, FillsAreClippedAndPaddingStaysBlank)
{
    RasterSurface s(17, 4);
    // With stride 4, rows 1 and 2 become FF FF 80 00: sixteen dots, the seventeenth in the top bit
    // of the third byte, and the padding bits left zero.
    EXPECT_TRUE(s.fillRect(-100, 1, 1000, 3, true)); // clipped to the surface, padding untouched
    uint8_t rows[4 * 4];
    ASSERT_EQ(s.readRows(0, 4, rows, sizeof rows), 4);
    const uint8_t expected[16] = {0, 0, 0, 0, 0xFF, 0xFF, 0x80, 0, 0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 16), std::vector<uint8_t>(expected, expected + 16));

    // Blanking columns 3 to 10 clears the low five bits of byte 0, leaving 0xE0, and the top three
    // bits of byte 1, leaving 0x1F.
    EXPECT_TRUE(s.fillRect(3, 0, 11, 4)); // blank inside a byte and across a byte boundary
    EXPECT_EQ(s.row(1)[0], 0xE0);
    EXPECT_EQ(s.row(1)[1], 0x1F);
    // Right edge 3 lies left of left edge 5, so the rectangle is empty.
    EXPECT_TRUE(s.fillRect(5, 5, 3, 9, true)); // empty rectangles succeed and draw nothing
    EXPECT_EQ(s.pixel(0, 0), RasterSurface::Blank);
    EXPECT_EQ(s.pixel(0, 1), RasterSurface::Ink);
    EXPECT_EQ(s.pixel(3, 1), RasterSurface::Blank);
    // Coordinates one step past any edge give Invalid, not Blank.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{17, 0}, std::pair{0, 4}, std::pair{0, -1}})
        EXPECT_EQ(s.pixel(x, y), RasterSurface::Invalid) << x << "," << y;
    EXPECT_TRUE(s.clear());
    EXPECT_EQ(s.pixel(0, 1), RasterSurface::Blank);
}

TEST(RasterSurface, ReadsOnlyWholeRowRangesIntoBuffersThatHoldThem)
{
    RasterSurface s(2048, 480);
    // Inks the first byte of the last row, row 479, so a read can be checked at its final row.
    s.fillRect(0, 479, 8, 480, true);
    // Prefilled with 0x55 so that any byte written by a refused read would show.
    std::vector<uint8_t> buffer(480 * 256, 0x55);
    // Each read here returns 0: more rows than exist, a range past the bottom (470 + 11 = 481), a
    // negative start, a zero count, and a buffer one byte short of 10 rows of 256.
    EXPECT_EQ(s.readRows(0, 481, buffer.data(), buffer.size()), 0); // the glyph cell taller than the surface
    EXPECT_EQ(s.readRows(470, 11, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(s.readRows(-1, 2, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(s.readRows(0, 0, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(s.readRows(0, 10, buffer.data(), 10 * 256 - 1), 0);
    EXPECT_EQ(buffer[0], 0x55) << "a refused read writes nothing";
    // Rows 470 to 479 fit exactly, and the inked row 479 lands at offset 9 × 256.
    EXPECT_EQ(s.readRows(470, 10, buffer.data(), 10 * 256), 10);
    EXPECT_EQ(buffer[9 * 256], 0xFF);
    EXPECT_EQ(buffer[0], 0);
    // A row index past the end gives an empty span.
    EXPECT_TRUE(s.row(480).empty());
}

// Images drawn partly or wholly off every edge land pixel for pixel where they should.
TEST(RasterSurface, DrawnBitsAreClippedAtEveryEdge)
{
    // Width 21 needs 3 bytes, so stride 4: byte 2 holds columns 16 to 23, of which 21 to 23 are
    // padding (mask 0x07), and byte 3 is all padding. A pitch of 4 bytes holds the 19-pixel image
    // rows.
    constexpr int W = 21, H = 7, IW = 19, IH = 5, Pitch = 4;
    std::mt19937 random(7);
    std::vector<uint8_t> image(Pitch * IH);
    for (auto& b : image)
        b = uint8_t(random());
    // Bit c of image row r, most significant bit first, matching the surface layout.
    const auto imageInk = [&](int c, int r) { return (image[r * Pitch + c / 8] >> (7 - c % 8)) & 1; };

    // Offsets straddle every edge: at x = -19 the image ends just left of column 0, at -18 one
    // column shows, at 21 it starts just past the right edge; y = -5 and 7 put it just off the top
    // and bottom.
    for (int x : {-30, -19, -18, -9, -8, -3, 0, 1, 5, 8, 15, 20, 21, 40})
        for (int y : {-6, -5, -4, -1, 0, 2, 6, 7, 30}) {
            RasterSurface s(W, H);
            ASSERT_TRUE(s.drawBits(x, y, image.data(), Pitch, IW, IH));
            // Pitch 2 gives only 16 bits per row, fewer than the 19 pixels of width, so the call
            // must fail.
            ASSERT_FALSE(s.drawBits(x, y, image.data(), 2, IW, IH)) << "rows too short for the width";
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px) {
                    const int c = px - x, r = py - y;
                    const int expected = c >= 0 && c < IW && r >= 0 && r < IH ? imageInk(c, r) : 0;
                    ASSERT_EQ(s.pixel(px, py), expected)
                        << "image at " << x << "," << y << " pixel " << px << "," << py;
                }
            for (int py = 0; py < H; ++py)
                ASSERT_TRUE((s.row(py)[2] & 0x07) == 0 && s.row(py)[3] == 0) << "padding of row " << py;
        }
}

// Wide images go through the word-wise path: every dot lands where it should, added to the dots already there,
// at every shift within a byte and where the image runs into the right-hand edge.
TEST(RasterSurface, WideImagesAddTheirDotsAtEveryShift)
{
    // Width 300 needs 38 bytes, an even count, so each row ends with 4 padding bits in the low
    // half of its last byte.
    constexpr int W = 300, H = 3;
    std::mt19937 random(11);
    for (const int width : {9, 64, 65, 71, 72, 137, 200}) {
        // For width 9 that is 2 bytes of pixels plus 2, pitch 4; the spare bits past the width
        // must never reach the surface.
        const int pitch = (width + 7) / 8 + 2; // with stray bits after the width
        std::vector<uint8_t> image(size_t(pitch) * H);
        for (auto& b : image)
            b = uint8_t(random());
        const auto imageInk = [&](int c, int r) { return (image[size_t(r * pitch + c / 8)] >> (7 - c % 8)) & 1; };
        // Offsets 0 to 8 cover every bit shift and one whole byte; W - width - 1 and W - width end
        // one column short of and exactly at the right edge, W - width + 5 runs 5 columns past it,
        // and -3 starts off the left edge.
        for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 30, W - width - 1, W - width, W - width + 5, -3}) {
            RasterSurface s(W, H);
            // A pattern beneath: the image adds ink and never clears a dot.
            for (int px = 0; px < W; px += 3)
                s.fillRect(px, 1, px + 1, 2, true);
            ASSERT_TRUE(s.drawBits(x, 0, image.data(), pitch, width, H));
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px) {
                    const int c = px - x;
                    const int under = py == 1 && px % 3 == 0;
                    // The expected pixel is the image bit OR the pattern, so a 0 bit in the image
                    // must leave a pattern dot set.
                    const int expected = (c >= 0 && c < width && imageInk(c, py)) || under;
                    ASSERT_EQ(s.pixel(px, py), expected) << width << " at " << x << " pixel " << px << "," << py;
                }
            ASSERT_EQ(s.row(0)[s.stride() - 1] & 0x0F, 0) << "padding, " << width << " at " << x;
        }
    }
}

TEST(RasterSurface, InkedAreaHoldsEveryDotInkedSinceTheReset)
{
    RasterSurface s(100, 50);
    // An empty area shows as right not exceeding left.
    EXPECT_LE(s.inkedArea().right, s.inkedArea().left) << "nothing inked yet";
    s.fillRect(10, 10, 20, 20); // blank fills ink nothing
    EXPECT_LE(s.inkedArea().right, s.inkedArea().left);
    s.fillRect(10, 5, 20, 8, true);
    const uint8_t image[2] = {0x80, 0x80};
    // Only column 0 of the 8-column image holds ink, yet the area reaches 100: it grows by the
    // clipped rectangle drawn, here columns 95 to 100 and rows 40 to 42.
    s.drawBits(95, 40, image, 1, 8, 2); // clipped at the right-hand edge
    const RasterSurface::Area a = s.inkedArea();
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.top, 5);
    EXPECT_EQ(a.right, 100);
    EXPECT_EQ(a.bottom, 42);
    s.resetInkedArea();
    EXPECT_LE(s.inkedArea().right, s.inkedArea().left);
    // The image spans columns -4 to 3 and rows -1 to 0, clipped to 0 to 4 by 0 to 1, although its
    // only ink, column -4, falls off the surface.
    s.drawBits(-4, -1, image, 1, 8, 2);
    EXPECT_EQ(s.inkedArea().left, 0);
    EXPECT_EQ(s.inkedArea().top, 0);
    EXPECT_EQ(s.inkedArea().right, 4);
    EXPECT_EQ(s.inkedArea().bottom, 1);
}
