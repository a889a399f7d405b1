#include "modeltool/fonts/TFontDownloader.h"

#include "modeltool/fonts/CodePages.h"
#include "platform/base/ComError.h"
#include "platform/raster/DotWords.h"
#include "platform/raster/RasterFont.h"

#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>


namespace {
// Each glyph buffer holds 480 rows of the surface (256 bytes each) with room to spare.
constexpr size_t kGlyphBufSize = 124800;
// Neither a cell nor a glyph fits a byte of the block beyond this.
constexpr int32_t kMaxDots = 255;
} // namespace

TFontDownloader::TFontDownloader()
    : GlyphBuf(kGlyphBufSize), RefBuf(kGlyphBufSize),
      MemDC(RasterSurface::DefaultWidth, RasterSurface::DefaultHeight)
{
    BitmapWidth = MemDC.width();
    BitmapHeight = MemDC.height();
    RowStride = MemDC.stride();
    // Every drawing lands on dots cleared just before, so text draws its ink alone, without a background.
    MemDC.setBackgroundOpaque(false);
}

TFontDownloader::~TFontDownloader() = default;

void TFontDownloader::RaiseFail()
{
    throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("TFontDownloader"));
}

LogFont TFontDownloader::fontDescription() const
{
    if (FontStyle_ < 0 || FontStyle_ > 3)
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("TFontDownloader"));
    LogFont lf{.height = -FontHeight_,
               .width = FontWidth_,
               .weight = WeightTable[size_t(FontStyle_)],
               .italic = ItalicTable[size_t(FontStyle_)],
               .charSet = DEFAULT_CHARSET,
               .outPrecision = OUT_TT_PRECIS,
               .clipPrecision = CLIP_DEFAULT_PRECIS,
               .quality = PROOF_QUALITY};
    lf.setFaceName(fontname_);
    return lf;
}

int32_t TFontDownloader::cellWidth() const
{
    const int64_t width = 8 * int64_t(FontWidth_ != 0 ? FontWidth_ : CellHeight_);
    return int32_t(std::min<int64_t>(width, BitmapWidth));
}

// One font draws everything. A font with underline or strike-out on draws the same glyphs and adds its lines
// across the advances, on rows the face gives whether the lines are on or not; the measuring and line-finding
// drawings add those lines themselves, so no second font has to be made and every glyph is rendered once.
void TFontDownloader::SetupFonttest()
{
    PlainFont.reset();
    PlainFont = RasterFont::create(fontDescription());
    if (!PlainFont)
        RaiseFail();
    const auto extent = PlainFont->textExtent(u" ");
    if (!extent)
        RaiseFail();
    SpaceWidth = extent->width();
    CellHeight_ = extent->height();
    CellRect = {0, 0, cellWidth(), CellHeight_};
    MeasureLines();
}

void TFontDownloader::SetupFont()
{
    SetupFonttest();
    RenderChar(u'\0');
    CopyRows(GlyphBuf, RefBuf.data(), RefBuf.size(), 0, CellHeight_, RowStride, GlyphRowBytes);
    RefRowBytes = GlyphRowBytes;
}

void TFontDownloader::MeasureLines()
{
    FindLinePos(true, UnderlinePos, UnderlineThick);
    FindLinePos(false, StrikePos, StrikeThick);
}

void TFontDownloader::FindLinePos(bool underline, int32_t& pos, int32_t& thick)
{
    // A space as the underline (or strike-out) font draws it.
    const auto extent = PlainFont->textExtent(u" ");
    if (!extent)
        RaiseFail();
    const int32_t w = extent->width();
    const int32_t h = extent->height();
    const RasterFont::Bar bar = underline ? PlainFont->underlineBar() : PlainFont->strikeOutBar();
    Dirty = InkArea{};
    if (!MemDC.fillRect(0, 0, w, h) || !MemDC.textOut(*PlainFont, 0, 0, u' ') ||
        (bar.thickness > 0 && !MemDC.fillRect(0, bar.top, w, bar.top + bar.thickness, true)))
        RaiseFail();
    // The lowest lit row of the middle column is the line's position; the lit rows above it its thickness.
    const int32_t x = w / 2;
    pos = 0;
    thick = 0;
    for (int32_t y = h - 1; y >= 0; --y) {
        if (MemDC.pixel(x, y) == RasterSurface::Blank)
            continue;
        pos = y;
        for (int32_t t = y; t >= 0 && MemDC.pixel(x, t) != RasterSurface::Blank; --t)
            ++thick;
        break;
    }
}

// The rows of the glyph last measured, its box moved to column 0: the drawing the measure left, read from the
// box's left edge on. Dots after the glyph's width are cleared.
int32_t TFontDownloader::GrabGlyph(int32_t lines, int32_t left)
{
    const int32_t stride = MemDC.stride();
    if (lines <= 0 || lines > BitmapHeight || left < 0 || size_t(lines) * size_t(stride) > GlyphBuf.size())
        RaiseFail();
    const int32_t first = left / 8;
    const int32_t shift = left % 8;
    const int32_t count = GlyphRowBytes;
    if (count <= 0)
        return stride;
    if (first + count > stride)
        RaiseFail();
    const uint8_t lastMask = uint8_t(0xFF << ((8 - GlyphWidth % 8) % 8));
    // Rows without ink in the cell read as blank; the dots the last byte may take from beyond the cell lie after
    // the glyph's width and are cleared anyway.
    const int32_t inkTop = std::max(Dirty.top, 0);
    const int32_t inkEnd = std::min(Dirty.bottom + 1, lines);
    const uint8_t* bits = MemDC.row(0).data();
    for (int32_t y = 0; y < lines; ++y) {
        uint8_t* dst = GlyphBuf.data() + size_t(y) * size_t(stride);
        if (y < inkTop || y >= inkEnd) {
            std::memset(dst, 0, size_t(count));
            continue;
        }
        const uint8_t* src = bits + size_t(y) * size_t(stride) + first;
        if (shift == 0) {
            std::memcpy(dst, src, size_t(count));
        } else {
            int32_t k = 0;
            // Eight bytes at a time while the byte after them is still one of those read.
            for (; k + 8 < count; k += 8)
                storeDots(dst + k, (loadDots(src + k) << shift) | (src[k + 8] >> (8 - shift)));
            for (; k < count - 1; ++k)
                dst[k] = uint8_t((src[k] << shift) | (src[k + 1] >> (8 - shift)));
            // The byte after the last one read may lie past the row.
            const uint8_t next = first + count < stride ? src[count] : 0;
            dst[count - 1] = uint8_t((src[count - 1] << shift) | (next >> (8 - shift)));
        }
        dst[count - 1] &= lastMask;
    }
    return stride;
}

size_t TFontDownloader::CopyRows(const std::vector<uint8_t>& source, uint8_t* destination, size_t destinationSize,
                                 size_t start, int32_t rows, int32_t stride, int32_t rowBytes)
{
    if (rows <= 0 || rowBytes <= 0)
        return start;
    if (size_t(rows - 1) * size_t(stride) + size_t(rowBytes) > source.size() ||
        start + size_t(rows) * size_t(rowBytes) > destinationSize)
        RaiseFail();
    const uint8_t* from = source.data();
    uint8_t* to = destination + start;
    const size_t n = size_t(rowBytes);
    if (stride == rowBytes) {
        std::memcpy(to, from, size_t(rows) * n);
        return start + size_t(rows) * n;
    }
    // Glyph rows are a few bytes each: copied as two overlapping words rather than by a call per row.
    for (int32_t r = 0; r < rows; ++r, from += stride, to += n) {
        if (n >= 8 && n <= 16) {
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4 && n < 8) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n < 4) {
            for (size_t k = 0; k < n; ++k)
                to[k] = from[k];
        } else {
            std::memcpy(to, from, n);
        }
    }
    return start + size_t(rows) * n;
}

// A font whose face has an underline or strike-out line widens the box [left, right] by the lines across the
// advance of the character drawn SpaceWidth dots in, within the scanned columns.
void TFontDownloader::WidenByBars(int64_t advance, int32_t scanned, int32_t& left, int32_t& right) const
{
    if (PlainFont->underlineBar().thickness <= 0 && PlainFont->strikeOutBar().thickness <= 0)
        return;
    const int32_t barLeft = std::max(SpaceWidth, 0);
    const int32_t barRight =
        int32_t(std::min({int64_t(SpaceWidth) + advance, int64_t(scanned), int64_t(BitmapWidth)}) - 1);
    if (barLeft <= barRight) {
        left = std::min(left, barLeft);
        right = std::max(right, barRight);
    }
}

// The glyph's box: its ink and, as a font with both lines on would draw them, the lines across its advance,
// within the byte columns 0 to (cell width - 9) \ 8. The character is drawn SpaceWidth dots in, so ink up to
// that far left of its origin is seen. Answers how far right of column 0 the character must be drawn for its
// box to start at column 0.
int32_t TFontDownloader::MeasureGlyph(char16_t ch)
{
    GlyphWidth = GlyphSpacing = GlyphRowBytes = RotRowBytes = 0;
    if (!PlainFont)
        RaiseFail();
    // Only the part of the cell the last drawing inked needs clearing.
    const int32_t clearLeft = std::max(CellRect.left, Dirty.firstByte * 8);
    const int32_t clearRight = std::min(CellRect.right, (Dirty.lastByte + 1) * 8);
    const int32_t clearTop = std::max(CellRect.top, Dirty.top);
    const int32_t clearBottom = std::min(CellRect.bottom, Dirty.bottom + 1);
    Dirty = InkArea{};
    MemDC.resetInkedArea();
    if ((clearLeft < clearRight && clearTop < clearBottom &&
         !MemDC.fillRect(clearLeft, clearTop, clearRight, clearBottom)) ||
        !MemDC.textOut(*PlainFont, SpaceWidth, 0, ch))
        RaiseFail();
    const auto advance = PlainFont->charWidth(ch);
    if (!advance)
        RaiseFail();
    // A cell taller than the surface cannot be read back.
    if (CellHeight_ <= 0 || CellHeight_ > BitmapHeight)
        RaiseFail();

    // The cell was blank before this drawing, so its ink lies where the drawing can have landed: only that part
    // of the cell is read.
    const int32_t cellBytes = std::clamp((CellRect.right + 7) / 8, 0, int32_t(ColumnInk.size()));
    const RasterSurface::Area inked = MemDC.inkedArea();
    const int32_t fromByte = std::max(inked.left / 8, 0);
    const int32_t toByte = std::min((inked.right + 7) / 8, cellBytes);
    const int32_t fromRow = std::max(inked.top, 0);
    const int32_t toRow = std::min(inked.bottom, CellHeight_);
    const uint8_t* bits = MemDC.row(0).data();
    const size_t stride = size_t(MemDC.stride());
    std::fill(ColumnInk.begin(), ColumnInk.end(), uint8_t(0));
    InkArea ink{cellBytes, -1, CellHeight_, -1};
    if (fromByte < toByte) {
        for (int32_t y = fromRow; y < toRow; ++y) {
            const uint8_t* row = bits + size_t(y) * stride;
            uint8_t any = 0;
            for (int32_t b = fromByte; b < toByte; ++b) {
                ColumnInk[size_t(b)] |= row[b];
                any |= row[b];
            }
            if (any) {
                ink.top = std::min(ink.top, y);
                ink.bottom = y;
            }
        }
        for (int32_t b = fromByte; b < toByte; ++b)
            if (ColumnInk[size_t(b)]) {
                ink.firstByte = std::min(ink.firstByte, b);
                ink.lastByte = b;
            }
    }
    Dirty = ink;

    const int32_t scanned = std::max((CellRect.right - 9) / 8 + 1, 0) * 8;
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = -1;
    for (int32_t b = 0; b < scanned / 8; ++b)
        if (const uint8_t v = ColumnInk[size_t(b)]) {
            left = std::min(left, b * 8 + std::countl_zero(v));
            right = b * 8 + 7 - std::countr_zero(v);
        }
    WidenByBars(*advance, scanned, left, right);
    if (right < 0)
        return 0;
    GlyphWidth = GlyphSpacing = right - left + 1;
    GlyphRowBytes = (GlyphWidth + 7) / 8;
    RotRowBytes = (CellHeight_ + 7) / 8;
    return SpaceWidth - left;
}

bool TFontDownloader::RenderChar(char16_t UnicodeChar)
{
    // Drawing the character again with its box at column 0 gives the measured drawing moved left by the box's
    // left edge; it is read from there.
    const int32_t shift = MeasureGlyph(UnicodeChar);
    if (GlyphWidth == 0)
        return false;
    RowStride = GrabGlyph(CellHeight_, SpaceWidth - shift);
    return true;
}

namespace {
// One step of a 64 x 64 transpose: the blocks of J x J dots right of the diagonal trade places with those below it.
// Dots are counted from each word's most significant bit.
template <int32_t J, uint64_t M>
inline void swapBlocks(uint64_t (&a)[64])
{
    for (int32_t k0 = 0; k0 < 64; k0 += 2 * J)
        for (int32_t k = k0; k < k0 + J; ++k) {
            const uint64_t t = (a[k] ^ (a[k + J] >> J)) & M;
            a[k] ^= t;
            a[k + J] ^= t << J;
        }
}

// Dot j of word i becomes dot i of word j. Where the processor has them, four words are swapped at once.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void transpose64(uint64_t (&a)[64])
{
    swapBlocks<32, 0x00000000FFFFFFFFull>(a);
    swapBlocks<16, 0x0000FFFF0000FFFFull>(a);
    swapBlocks<8, 0x00FF00FF00FF00FFull>(a);
    swapBlocks<4, 0x0F0F0F0F0F0F0F0Full>(a);
    swapBlocks<2, 0x3333333333333333ull>(a);
    swapBlocks<1, 0x5555555555555555ull>(a);
}
} // namespace

// The box as MeasureGlyph finds it on the surface: the glyph drawn SpaceWidth dots in, its ink within the cell's
// rows and the scanned byte columns, and the lines across its advance.
bool TFontDownloader::PlaceGlyph(char16_t ch)
{
    GlyphWidth = GlyphSpacing = GlyphRowBytes = RotRowBytes = 0;
    if (!PlainFont || CellHeight_ <= 0 || CellHeight_ > int32_t(RowKind.size()))
        RaiseFail();
    const auto image = PlainFont->renderGlyph(ch);
    if (!image)
        RaiseFail();
    PlacedBits = image->bits;
    PlacedPitch = image->pitch;
    PlacedWidth = image->bits ? image->width : 0;
    PlacedRows = image->bits ? image->rows : 0;
    PlacedRow = PlainFont->metrics().ascent - image->top;
    const int32_t scanned = std::max((CellRect.right - 9) / 8 + 1, 0) * 8;
    const int64_t origin = int64_t(SpaceWidth) + image->left;

    // The image's part inside the cell's rows and the scanned columns.
    const int32_t r0 = std::max(0, -PlacedRow);
    const int32_t r1 = std::min(PlacedRows, CellHeight_ - PlacedRow);
    const int32_t c0 = int32_t(std::clamp<int64_t>(-origin, 0, PlacedWidth));
    const int32_t c1 = int32_t(std::clamp<int64_t>(scanned - origin, 0, PlacedWidth));
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = -1;
    if (r0 < r1 && c0 < c1) {
        const int32_t b0 = c0 / 8;
        const int32_t b1 = (c1 - 1) / 8;
        const int32_t n = b1 - b0 + 1;
        std::vector<uint8_t>& ink = PlacedInk;
        ink.assign(size_t(n), 0);
        const uint8_t* first = PlacedBits + size_t(r0) * size_t(PlacedPitch) + b0;
        if (n >= 8) {
            // Eight bytes of every row at a time, the last eight overlapping the ones before.
            for (int32_t k = 0; k < n; k += 8) {
                const int32_t o = std::min(k, n - 8);
                uint64_t any = 0;
                const uint8_t* row = first + o;
                for (int32_t r = r0; r < r1; ++r, row += PlacedPitch) {
                    uint64_t v;
                    std::memcpy(&v, row, 8);
                    any |= v;
                }
                uint64_t had;
                std::memcpy(&had, ink.data() + o, 8);
                had |= any;
                std::memcpy(ink.data() + o, &had, 8);
            }
        } else {
            for (int32_t r = r0; r < r1; ++r)
                for (int32_t k = 0; k < n; ++k)
                    ink[size_t(k)] |= first[size_t(r - r0) * size_t(PlacedPitch) + size_t(k)];
        }
        ink[0] &= uint8_t(0xFF >> (c0 % 8));
        ink[size_t(n - 1)] &= uint8_t(0xFF << (7 - (c1 - 1) % 8));
        for (int32_t k = 0; k < n; ++k)
            if (const uint8_t v = ink[size_t(k)]) {
                const int32_t column = (b0 + k) * 8;
                left = std::min(left, int32_t(origin + column + std::countl_zero(v)));
                right = int32_t(origin + column + 7 - std::countr_zero(v));
            }
    }
    WidenByBars(image->advance, scanned, left, right);
    if (right < 0)
        return false;
    GlyphWidth = GlyphSpacing = right - left + 1;
    GlyphRowBytes = (GlyphWidth + 7) / 8;
    RotRowBytes = (CellHeight_ + 7) / 8;
    PlacedColumn = int32_t(left - origin);
    const std::array<std::pair<bool, std::pair<int32_t, int32_t>>, 2> bars{
        std::pair{FontUnderline_, std::pair{UnderlinePos, UnderlineThick}},
        std::pair{FontStrikeout_, std::pair{StrikePos, StrikeThick}}};
    for (int32_t y = 0; y < CellHeight_; ++y) {
        const int32_t r = y - PlacedRow;
        RowKind[size_t(y)] = r >= 0 && r < PlacedRows ? RowImage : RowBlank;
    }
    for (const auto& [on, bar] : bars)
        if (on)
            for (int32_t y = std::max(bar.first - bar.second + 1, 0); y <= std::min(bar.first, CellHeight_ - 1); ++y)
                RowKind[size_t(y)] = RowBar;
    return true;
}

void TFontDownloader::WriteUpright(uint8_t* record) const
{
    const int32_t n = GlyphRowBytes;
    const int32_t rows = CellHeight_;
    const uint8_t lastMask = uint8_t(0xFF << ((8 - GlyphWidth % 8) % 8));
    const int32_t y0 = std::clamp(PlacedRow, 0, rows);
    const int32_t y1 = std::clamp(PlacedRow + PlacedRows, y0, rows);
    // The rows above and below the image are blank.
    std::memset(record, 0, size_t(y0) * size_t(n));
    std::memset(record + size_t(y1) * size_t(n), 0, size_t(rows - y1) * size_t(n));
    if (n > 32)
        RaiseFail();
    // Box column x is image column PlacedColumn + x. The row is written eight bytes at a time (the last eight
    // overlapping the ones before where n is not a multiple of 8); each eight bytes are image dots P to P + 63,
    // taken from the image's 64-dot words i and i + 1 shifted by r, the words outside the image blank. The image
    // words the box reaches are read from the row once, straight into registers.
    const auto floorDiv = [](int64_t v, int64_t d) { return v >= 0 ? v / d : -((d - 1 - v) / d); };
    const int32_t bytes = (PlacedWidth + 7) / 8;
    const int64_t words = (int64_t(bytes) + 7) / 8;
    const int64_t from = PlacedColumn;
    const int64_t firstWord = std::max<int64_t>(floorDiv(from, 64), 0);
    const int64_t endWord = std::min<int64_t>(floorDiv(from + 8 * int64_t(std::max(n, 8)) - 1, 64) + 1, words);
    struct Part {
        int32_t at = 0;    // byte of the row
        int32_t word = 0;  // image word, counted from firstWord; before it or after those read for blank
        int32_t shift = 0; // dots
    };
    std::array<Part, 4> parts{};
    int32_t partCount = 0;
    for (int32_t at = 0; at < std::max(n, 8); at += 8) {
        const int32_t o = n >= 8 ? std::min(at, n - 8) : 0;
        const int64_t pos = from + 8 * int64_t(o);
        const int64_t i = floorDiv(pos, 64);
        parts[size_t(partCount++)] = {o, int32_t(std::clamp<int64_t>(i - firstWord, -2, 8)), int32_t(pos - 64 * i)};
    }
    const int32_t loaded = int32_t(std::max<int64_t>(endWord - firstWord, 0));
    if (loaded > 6)
        RaiseFail();
    // The last image word keeps its dots up to the image's width.
    const int32_t lastDots = PlacedWidth - 64 * int32_t(words - 1);
    const uint64_t widthMask = lastDots >= 64 ? ~uint64_t(0) : ~(~uint64_t(0) >> lastDots);
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* out = record + size_t(y) * size_t(n);
        if (RowKind[size_t(y)] == RowBar)
            continue;
        const uint8_t* src = PlacedBits + size_t(y - PlacedRow) * size_t(PlacedPitch);
        // w[2 + k]: image word firstWord + k; the two before and those after the words read blank.
        uint64_t w[12] = {};
        for (int32_t k = 0; k < loaded; ++k) {
            const int32_t byte = int32_t(firstWord + k) * 8;
            uint64_t v;
            if (byte + 8 <= bytes) {
                v = loadDots(src + byte);
            } else if (bytes >= 8) {
                v = loadDots(src + bytes - 8) << (8 * (byte + 8 - bytes));
            } else {
                v = 0;
                for (int32_t m = 0; m < bytes; ++m)
                    v |= uint64_t(src[m]) << (56 - 8 * m);
            }
            if (firstWord + k == words - 1)
                v &= widthMask;
            w[2 + k] = v;
        }
        for (int32_t p = 0; p < partCount; ++p) {
            const Part& part = parts[size_t(p)];
            const uint64_t hi = w[2 + part.word];
            const uint64_t lo = w[3 + part.word];
            const uint64_t v = part.shift ? (hi << part.shift) | (lo >> (64 - part.shift)) : hi;
            if (n >= 8) {
                storeDots(out + part.at, v);
            } else {
                for (int32_t k = 0; k < n; ++k)
                    out[k] = uint8_t(v >> (56 - 8 * k));
            }
        }
        out[n - 1] &= lastMask;
    }
    for (int32_t y = 0; y < rows; ++y)
        if (RowKind[size_t(y)] == RowBar) {
            uint8_t* out = record + size_t(y) * size_t(n);
            std::memset(out, 0xFF, size_t(n));
            out[n - 1] &= lastMask;
        }
}

// Clockwise: source column x becomes row x, source row y the column rows - 1 - y, so the glyph's left edge becomes
// the top row and its top row the right-hand column.
// Turning makes the box's offset in the image a choice of turned row, so the image is turned as it lies, with no
// shift: 64 image rows by 64 image columns at a time, each turned row then written eight bytes at a time.
void TFontDownloader::WriteTurned(uint8_t* record) const
{
    const int32_t rows = CellHeight_;
    const int32_t cols = GlyphWidth;
    const int32_t b = RotRowBytes;
    // Turned byte kb holds, from its most significant bit, rows y0 + 7 down to y0, y0 = rows - 8 - 8 * kb.
    constexpr int32_t kBands = 32;
    std::array<uint8_t, kBands + 8> bars{};
    if (b > kBands || cols > kMaxDots)
        RaiseFail();
    bool anyBar = false;
    for (int32_t y = 0; y < rows; ++y)
        if (RowKind[size_t(y)] == RowBar) {
            const int32_t kb = (rows - 1 - y) / 8;
            bars[size_t(kb)] |= uint8_t(1u << (y - (rows - 8 - 8 * kb)));
            anyBar = true;
        }
    if (anyBar) {
        for (int32_t x = 0; x < cols; ++x)
            std::memcpy(record + size_t(x) * size_t(b), bars.data(), size_t(b));
    } else {
        std::fill_n(record, size_t(b) * size_t(cols), uint8_t(0));
    }
    // The image's columns inside the box, and the image rows inside the cell.
    const int32_t c0 = std::max(PlacedColumn, 0);
    const int32_t c1 = int32_t(std::min<int64_t>(PlacedWidth, int64_t(PlacedColumn) + cols));
    const int32_t y0Image = std::max(PlacedRow, 0);
    const int32_t y1Image = std::min(PlacedRow + PlacedRows, rows);
    if (c0 >= c1 || y0Image >= y1Image)
        return;
    const int32_t q0 = c0 / 8;
    const int32_t q1 = (c1 - 1) / 8;
    const int32_t pitch = PlacedPitch;
    for (int32_t kb = (rows - y1Image) / 8; kb < b; kb += 8) {
        // Eight bands at a time, the last eight overlapping the ones before where b is not a multiple of 8.
        const int32_t k = b >= 8 ? std::min(kb, b - 8) : 0;
        // Word i is image row top - i, the turned row's dot 8 k + i.
        const int32_t top = rows - 1 - 8 * k;
        if (top < y0Image)
            break;
        // src[i]: that row, or none where it is blank or a bar (the bar is set already).
        std::array<const uint8_t*, 64> src{};
        bool any = false;
        for (int32_t i = 0; i < 64; ++i) {
            const int32_t y = top - i;
            if (y >= y0Image && y < y1Image && RowKind[size_t(y)] == RowImage) {
                src[size_t(i)] = PlacedBits + size_t(y - PlacedRow) * size_t(pitch);
                any = true;
            }
        }
        if (!any)
            continue;
        const uint64_t bar = loadDots(bars.data() + k);
        for (int32_t q8 = q0; q8 <= q1; q8 += 8) {
            // a[i]: image bytes q8 to q8 + 7 of row top - i (those past the row's pitch read blank). Near the
            // row's end the row's last eight bytes are read and shifted.
            uint64_t a[64];
            uint64_t dots = 0;
            const int32_t avail = pitch - q8;
            const int32_t at = avail >= 8 ? q8 : std::max(pitch - 8, 0);
            const int32_t shift = 8 * (q8 - at);
            for (int32_t i = 0; i < 64; ++i) {
                const uint8_t* row = src[size_t(i)];
                uint64_t v = 0;
                if (!row) {
                } else if (pitch >= 8) {
                    v = loadDots(row + at) << shift;
                } else {
                    for (int32_t m = 0; m < 8; ++m)
                        v = (v << 8) | (m < avail ? row[q8 + m] : 0u);
                }
                a[i] = v;
                dots |= v;
            }
            // Columns without dots in these bands keep the bars they were filled with.
            if (!dots)
                continue;
            transpose64(a);
            // a[j]: the turned row of image column 8 q8 + j, from band k on.
            const int32_t j0 = std::max(c0 - 8 * q8, 0);
            const int32_t j1 = std::min(c1 - 8 * q8, 64);
            uint8_t* first = record + size_t(8 * q8 + j0 - PlacedColumn) * size_t(b) + size_t(k);
            for (int32_t j = j0; j < j1; ++j) {
                uint8_t* out = first + size_t(j - j0) * size_t(b);
                const uint64_t v = a[j] | bar;
                if (b >= 8) {
                    storeDots(out, v);
                } else {
                    for (int32_t i = 0; i < b; ++i)
                        out[i] = uint8_t(v >> (56 - 8 * i));
                }
            }
        }
    }
}

double TFontDownloader::GetAverageWidth()
{
    const int32_t width = FontWidth_;
    FontWidth_ = 0;
    try {
        SetupFont();
    } catch (...) {
        FontWidth_ = width;
        throw;
    }
    FontWidth_ = width;
    int64_t sum = 0;
    int32_t count = 0;
    for (char16_t ch = 32; ch <= 127; ++ch) {
        const auto extent = PlainFont->textExtent({&ch, 1});
        if (extent && extent->width() > 0) {
            sum += extent->width();
            ++count;
        }
    }
    // Zero by zero, as the runtime reports it.
    if (count == 0)
        throw ComError::standard(ErrorNumbers::Overflow, QStringLiteral("TFontDownloader"));
    return double(sum) / count;
}

bool TFontDownloader::GetDownloadState(int32_t& CompletionByteCount, int32_t& CompletionPercentage) const
{
    const bool idle = PortIO_->GetIOState(CompletionByteCount);
    // Before the first block there is nothing to measure progress against.
    CompletionPercentage = BlockLength_ > 0 ? int32_t(int64_t(CompletionByteCount) * 100 / BlockLength_) : 0;
    return idle;
}

void TFontDownloader::EstimateMemory(int32_t CharDir, const QList<int32_t>& codeList, int32_t n, int32_t& bytes,
                                     bool& ok)
{
    if (n > codeList.size())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("TFontDownloader"));
    SetupFont();
    // A cell beyond a byte fits no block, whatever its glyphs.
    if (n > 0 && CellHeight_ > kMaxDots) {
        ok = false;
        return;
    }
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        PlaceGlyph(CodePages::entryCharacter(codeList[i]));
        if (GlyphSpacing < GlyphWidth || GlyphSpacing > kMaxDots) {
            ok = false;
            return;
        }
        sum += CharDir == 0 ? int64_t(GlyphRowBytes) * CellHeight_ : int64_t(RotRowBytes) * GlyphWidth;
    }
    bytes = int32_t(sum);
    ok = true;
}

void TFontDownloader::IsCharsetSupported(const QList<int32_t>& codeList, int32_t n, bool& ok)
{
    if (n > codeList.size())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("TFontDownloader"));
    const int32_t height = FontHeight_;
    const int32_t width = FontWidth_;
    const int32_t style = FontStyle_;
    const auto restore = [&] {
        FontHeight_ = height;
        FontWidth_ = width;
        FontStyle_ = style;
    };
    FontHeight_ = 40;
    FontWidth_ = 0;
    FontStyle_ = 0;
    bool supported = true;
    try {
        SetupFont();
        // Code pages share most of their characters: each character's answer is kept for the face and catalog
        // it was found with.
        const std::shared_ptr<FontCatalog> catalog = FontCatalog::current();
        if (CharsetFace != fontname_ || CharsetCatalog.lock() != catalog) {
            CharsetAnswers.clear();
            CharsetFace = fontname_;
            CharsetCatalog = catalog;
        }
        for (int32_t i = 0; i < n && supported; ++i) {
            const char16_t c = CodePages::entryCharacter(codeList[i]);
            if (c == u'\u20AC')
                continue;
            const auto known = CharsetAnswers.find(c);
            if (known != CharsetAnswers.end()) {
                supported = known->second;
                continue;
            }
            bool drawn = RenderChar(c);
            // A glyph that matches the face's box row for row is the box: the face lacks the character.
            if (drawn && GlyphRowBytes == RefRowBytes) {
                bool same = true;
                for (int32_t y = 0; y < CellHeight_ && same; ++y)
                    same = std::memcmp(GlyphBuf.data() + size_t(y) * size_t(RowStride),
                                       RefBuf.data() + size_t(y) * size_t(RefRowBytes), size_t(RefRowBytes)) == 0;
                drawn = !same;
            }
            CharsetAnswers.emplace(c, drawn);
            supported = drawn;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    SetupFont();
    ok = supported;
}

void TFontDownloader::BuildFontData(uint8_t FontLetter, int32_t CharDir, const QList<int32_t>& codeList, int32_t n)
{
    // The count is one byte: a larger one would reach the printer cut short and glyph bytes would be read as
    // commands.
    if (FontLetter < 'a' || FontLetter > 'z' || n < 0 || n > MaxChars || (CharDir != 0 && CharDir != 1))
        RaiseFail();
    if (n > codeList.size())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("TFontDownloader"));
    // A block must not change under a transfer that is sending it.
    int32_t sent = 0;
    if (!PortIO_->GetIOState(sent))
        RaiseFail();
    // The reference glyph is for the charset test only.
    SetupFonttest();
    if (CellHeight_ > kMaxDots)
        RaiseFail();

    // The block is written in place into the storage of the one built before last (swapped out below), grown
    // only when a record does not fit, and cut to its length at the end.
    QByteArray& block = BuildBuf_;
    block.resize(std::max<qsizetype>(block.capacity(), 64));
    size_t p = 0;
    const auto reserve = [&](size_t bytes) -> uint8_t* {
        if (p + bytes > size_t(block.size()))
            block.resize(qsizetype(std::max(p + bytes, size_t(block.size()) * 2)));
        return reinterpret_cast<uint8_t*>(block.data());
    };
    const uint8_t letter = FontLetter;
    // Delete the font, then store it: count, direction and cell height, then one record per character.
    const uint8_t commands[] = {'E', 'K', '"', letter, '"', '\n', 'E', 'S', '"', letter, '"',
                                uint8_t(n), uint8_t(CharDir), uint8_t(CellHeight_)};
    std::memcpy(reserve(sizeof commands), commands, sizeof commands);
    p += sizeof commands;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t entry = codeList[i];
        if (!PlaceGlyph(CodePages::entryCharacter(entry)))
            RaiseFail();
        if (GlyphSpacing < GlyphWidth || GlyphSpacing > kMaxDots)
            RaiseFail();
        const int32_t rows = CharDir == 0 ? CellHeight_ : GlyphWidth;
        const int32_t rowBytes = CharDir == 0 ? GlyphRowBytes : RotRowBytes;
        const size_t recordSize = 3 + size_t(rows) * size_t(rowBytes);
        uint8_t* data = reserve(recordSize);
        data[p] = uint8_t(CodePages::entryPrinterCode(entry));
        data[p + 1] = uint8_t(GlyphSpacing);
        data[p + 2] = uint8_t(CharDir == 0 ? GlyphRowBytes : GlyphWidth);
        p += 3;
        if (CharDir == 0)
            WriteUpright(data + p);
        else
            WriteTurned(data + p);
        p += recordSize - 3;
    }
    reserve(1)[p++] = '\n';
    block.resize(qsizetype(p));
    std::swap(FontBlock_, BuildBuf_);
    BlockLength_ = int32_t(FontBlock_.size());
}

void TFontDownloader::SendFontData(const QString& port, bool OpenForAppend, int32_t& result)
{
    PortIO_->setPortName(port);
    const int32_t opened = PortIO_->OpenPort(OpenForAppend, 10000);
    if (opened != 0) {
        result = opened;
        return;
    }
    const int32_t written = PortIO_->WritePort(FontBlock_, BlockLength_);
    PortIO_->ClosePort();
    result = written;
}
