#include "modeltool/TFontDownloader.h"

#include "modeltool/CodePages.h"
#include "platform/ComError.h"
#include "platform/RasterFont.h"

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
    : GlyphBuf(kGlyphBufSize), RotBuf(kGlyphBufSize), RefBuf(kGlyphBufSize),
      MemDC(RasterSurface::DefaultWidth, RasterSurface::DefaultHeight)
{
    for (int k = 0; k < 8; ++k) {
        BitLsb[size_t(k)] = uint8_t(1u << k);
        BitMsb[size_t(7 - k)] = uint8_t(1u << k);
    }
    BitLsb[8] = 0;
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
    RenderChar(u'\0', 0, true);
    RefLength = int32_t(CopyRows(GlyphBuf, RefBuf.data(), RefBuf.size(), 0, CellHeight_, RowStride, GlyphRowBytes));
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
    for (int32_t y = 0; y < lines; ++y) {
        const uint8_t* src = MemDC.row(y).data() + first;
        uint8_t* dst = GlyphBuf.data() + size_t(y) * size_t(stride);
        if (shift == 0) {
            std::memcpy(dst, src, size_t(count));
        } else {
            for (int32_t k = 0; k < count - 1; ++k)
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
    for (int32_t r = 0; r < rows; ++r) {
        std::memcpy(destination + start, source.data() + size_t(r) * size_t(stride), size_t(rowBytes));
        start += size_t(rowBytes);
    }
    return start;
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

    const int32_t cellBytes = std::clamp((CellRect.right + 7) / 8, 0, int32_t(ColumnInk.size()));
    std::fill(ColumnInk.begin(), ColumnInk.end(), uint8_t(0));
    for (int32_t y = 0; y < CellHeight_; ++y) {
        const uint8_t* row = MemDC.row(y).data();
        for (int32_t b = 0; b < cellBytes; ++b)
            ColumnInk[size_t(b)] |= row[b];
    }
    InkArea ink{cellBytes, -1, CellHeight_, -1};
    for (int32_t b = 0; b < cellBytes; ++b)
        if (ColumnInk[size_t(b)]) {
            ink.firstByte = std::min(ink.firstByte, b);
            ink.lastByte = b;
        }
    for (int32_t y = 0; y < CellHeight_ && ink.firstByte <= ink.lastByte; ++y) {
        const uint8_t* row = MemDC.row(y).data();
        if (std::any_of(row + ink.firstByte, row + ink.lastByte + 1, [](uint8_t v) { return v != 0; })) {
            ink.top = std::min(ink.top, y);
            ink.bottom = y;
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
    const RasterFont::Bar underline = PlainFont->underlineBar();
    const RasterFont::Bar strikeOut = PlainFont->strikeOutBar();
    if (underline.thickness > 0 || strikeOut.thickness > 0) {
        const int32_t barLeft = std::max(SpaceWidth, 0);
        const int32_t barRight = std::min({int64_t(SpaceWidth) + *advance, int64_t(scanned), int64_t(BitmapWidth)}) - 1;
        if (barLeft <= barRight) {
            left = std::min(left, barLeft);
            right = std::max(right, int32_t(barRight));
        }
    }
    if (right < 0)
        return 0;
    GlyphWidth = GlyphSpacing = right - left + 1;
    GlyphRowBytes = (GlyphWidth + 7) / 8;
    RotRowBytes = (CellHeight_ + 7) / 8;
    return SpaceWidth - left;
}

bool TFontDownloader::RenderChar(char16_t UnicodeChar, int32_t CharDir, bool TestMode)
{
    // Drawing the character again with its box at column 0 gives the measured drawing moved left by the box's
    // left edge; it is read from there.
    const int32_t shift = MeasureGlyph(UnicodeChar);
    if (GlyphWidth == 0)
        return false;
    RowStride = GrabGlyph(CellHeight_, SpaceWidth - shift);
    if (!TestMode) {
        if (FontUnderline_)
            DrawLineBar(UnderlinePos, UnderlineThick);
        if (FontStrikeout_)
            DrawLineBar(StrikePos, StrikeThick);
        if (CharDir == 1) {
            RotateGlyph(CellHeight_, GlyphWidth);
            RotStride = RotRowBytes = (CellHeight_ + 7) / 8;
        }
    }
    return true;
}

void TFontDownloader::DrawLineBar(int32_t pos, int32_t thick)
{
    // The bar covers exactly the glyph's width; the bits after its last dot stay blank.
    const uint8_t lastByte = uint8_t(256 - BitLsb[size_t((8 - GlyphWidth % 8) % 8)]);
    for (int32_t y = std::max(pos - thick + 1, 0); y <= std::min(pos, CellHeight_ - 1); ++y) {
        uint8_t* row = GlyphBuf.data() + size_t(y) * size_t(RowStride);
        std::memset(row, 0xFF, size_t(GlyphRowBytes));
        row[GlyphRowBytes - 1] = lastByte;
    }
}

namespace {
// Transposes an 8 x 8 block of dots: byte i of the result holds, from its most significant bit, dot i of bytes
// 0 to 7 of the source (bytes taken from the most significant end).
uint64_t transpose8(uint64_t x)
{
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    return x ^ t ^ (t << 28);
}
} // namespace

void TFontDownloader::RotateGlyph(int32_t rows, int32_t cols)
{
    // Clockwise: source column x becomes row x, source row y the column CellHeight - 1 - y, so the glyph's left
    // edge becomes the top row and its top row the right-hand column. Taken 8 x 8 dots at a time.
    const int32_t b = (rows + 7) / 8;
    std::fill_n(RotBuf.begin(), std::min(size_t(b) * size_t(cols) + 1, RotBuf.size()), uint8_t(0));
    const int32_t sourceBytes = (cols + 7) / 8;
    for (int32_t y0 = 0; y0 < rows; y0 += 8) {
        const int32_t groupRows = std::min(8, rows - y0);
        // Source rows y0 + 7 down to y0 land in the 8 destination columns from CellHeight - 8 - y0 on; in a last,
        // partial group the missing rows are blank and the columns before 0 are dropped.
        int32_t at = CellHeight_ - 8 - y0;
        const int32_t dropped = at < 0 ? -at : 0;
        at += dropped;
        const int32_t offset = at % 8;
        const uint8_t* source = GlyphBuf.data() + size_t(y0) * size_t(RowStride);
        for (int32_t xb = 0; xb < sourceBytes; ++xb) {
            // Byte i from the least significant end holds source row y0 + i.
            uint64_t block = 0;
            for (int32_t i = groupRows - 1; i >= 0; --i)
                block = (block << 8) | source[size_t(i) * size_t(RowStride) + size_t(xb)];
            if (!block)
                continue;
            // Byte j from the most significant end: source column xb * 8 + j, its first dot from row y0 + 7.
            const uint64_t turned = transpose8(block);
            const int32_t columns = std::min(8, cols - xb * 8);
            uint8_t* dest = RotBuf.data() + size_t(xb) * 8 * size_t(b) + size_t(at / 8);
            for (int32_t j = 0; j < columns; ++j, dest += b) {
                const uint8_t v = uint8_t(uint8_t(turned >> (56 - 8 * j)) << dropped);
                if (!v)
                    continue;
                dest[0] |= uint8_t(v >> offset);
                if (offset)
                    dest[1] |= uint8_t(v << (8 - offset));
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
    const bool idle = PortIO.GetIOState(CompletionByteCount);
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
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        MeasureGlyph(CodePages::entryCharacter(codeList[i]));
        if (CellHeight_ > kMaxDots || GlyphSpacing < GlyphWidth || GlyphSpacing > kMaxDots) {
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
        for (int32_t i = 0; i < n && supported; ++i) {
            const char16_t c = CodePages::entryCharacter(codeList[i]);
            if (c == u'\u20AC')
                continue;
            if (!RenderChar(c, 0, true)) {
                supported = false;
                break;
            }
            if (GlyphRowBytes != RefRowBytes)
                continue;
            // A glyph that matches the face's box row for row is the box: the face lacks the character.
            bool same = true;
            for (int32_t y = 0; y < CellHeight_ && same; ++y)
                same = std::memcmp(GlyphBuf.data() + size_t(y) * size_t(RowStride),
                                   RefBuf.data() + size_t(y) * size_t(RefRowBytes), size_t(RefRowBytes)) == 0;
            if (same)
                supported = false;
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
    if (!PortIO.GetIOState(sent))
        RaiseFail();
    SetupFont();
    if (CellHeight_ > kMaxDots)
        RaiseFail();

    QByteArray& block = BuildBuf_;
    block.resize(0);
    const char letter = char(FontLetter);
    // Delete the font, then store it: count, direction and cell height, then one record per character.
    block.append("EK\"", 3).append(letter).append("\"\nES\"", 5).append(letter).append('"');
    block.append(char(n)).append(char(CharDir)).append(char(CellHeight_));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t entry = codeList[i];
        if (!RenderChar(CodePages::entryCharacter(entry), CharDir, false))
            RaiseFail();
        if (GlyphSpacing < GlyphWidth || GlyphSpacing > kMaxDots)
            RaiseFail();
        const int32_t rows = CharDir == 0 ? CellHeight_ : GlyphWidth;
        const int32_t rowBytes = CharDir == 0 ? GlyphRowBytes : RotRowBytes;
        const char record[] = {char(CodePages::entryPrinterCode(entry)), char(GlyphSpacing),
                               char(CharDir == 0 ? GlyphRowBytes : GlyphWidth)};
        block.append(record, sizeof record);
        const size_t start = size_t(block.size());
        block.resize(block.size() + qsizetype(rows) * rowBytes);
        auto* data = reinterpret_cast<uint8_t*>(block.data());
        if (CharDir == 0)
            CopyRows(GlyphBuf, data, size_t(block.size()), start, rows, RowStride, rowBytes);
        else
            CopyRows(RotBuf, data, size_t(block.size()), start, rows, RotStride, rowBytes);
    }
    block.append('\n');
    std::swap(FontBlock_, BuildBuf_);
    BlockLength_ = int32_t(FontBlock_.size());
}

void TFontDownloader::SendFontData(const QString& port, bool OpenForAppend, int32_t& result)
{
    PortIO.setPortName(port);
    const int32_t opened = PortIO.OpenPort(OpenForAppend, 10000);
    if (opened != 0) {
        result = opened;
        return;
    }
    const int32_t written = PortIO.WritePort(FontBlock_, BlockLength_);
    PortIO.ClosePort();
    result = written;
}
