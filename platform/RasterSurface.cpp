/*
 * A one-bit-per-pixel raster held as rows of bytes, with the most significant bit leftmost and
 * each row padded to a multiple of 16 pixels. Construction yields either a sized blank surface or
 * a null one when the size is out of range or too large. Each drawing and reading method checks
 * isNull() first. fillRect and drawBits clip to the surface and work byte by byte with span masks.
 * textOut hands the drawing to the font together with the opaque flag.
 */
#include "platform/RasterSurface.h"

#include "platform/RasterFont.h"

#include <algorithm>
#include <cstring>

namespace {
// Larger surfaces are refused, as the system refuses a bitmap it cannot allocate.
constexpr int kMaxSide = 32767;
// The byte cap also bites within the side limit: a 32767 by 32767 surface has a stride of 4096,
// which makes 134,213,632 bytes and is refused.
constexpr size_t kMaxBytes = size_t(64) << 20;

// The bits of one byte from pixel `from` up to (not including) pixel `to`, 0 <= from < to <= 8.
uint8_t spanMask(int from, int to)
{
    // Example: spanMask(2, 5) is 0x3F & 0xF8 = 0x38, which covers pixels 2, 3 and 4.
    return uint8_t((0xFF >> from) & (0xFF << (8 - to)));
}
} // namespace

RasterSurface::RasterSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
    // Rows are padded to whole 16-bit words: width 20 gives (35 / 16) * 2 = 4 bytes, and width 1
    // gives 2.
    const int stride = (width + 15) / 16 * 2;
    if (size_t(stride) * size_t(height) > kMaxBytes)
        return;
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_bits.assign(size_t(stride) * size_t(height), 0);
}

bool RasterSurface::fillRect(int left, int top, int right, int bottom, bool ink)
{
    if (isNull())
        return false;
    left = std::max(left, 0);
    top = std::max(top, 0);
    // right and bottom are exclusive, so clipping them to the width and height keeps the last
    // pixel in range.
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (left >= right || top >= bottom)
        return true;
    const int firstByte = left / 8;
    const int lastByte = (right - 1) / 8;
    // Example: left 3 and right 20 give byte 0 with mask 0x1F, byte 1 filled whole and byte 2 with
    // mask 0xF0. When both ends share a byte, as for left 3 and right 6, a single mask 0x1C covers
    // both ends.
    const uint8_t firstMask = spanMask(left % 8, firstByte == lastByte ? (right - 1) % 8 + 1 : 8);
    const uint8_t lastMask = spanMask(0, (right - 1) % 8 + 1);
    const auto apply = [ink](uint8_t& byte, uint8_t mask) {
        byte = ink ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
    };
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = m_bits.data() + size_t(y) * m_stride;
        apply(row[firstByte], firstMask);
        if (lastByte > firstByte) {
            // Bytes strictly between the first and the last are covered entirely, so they are set
            // at once.
            std::memset(row + firstByte + 1, ink ? 0xFF : 0, size_t(lastByte - firstByte - 1));
            apply(row[lastByte], lastMask);
        }
    }
    return true;
}

bool RasterSurface::textOut(const RasterFont& font, int x, int y, std::u16string_view text)
{
    if (isNull())
        return false;
    return font.draw(*this, x, y, text, m_opaque);
}

bool RasterSurface::drawBits(int x, int y, const uint8_t* bits, int pitch, int width, int height)
{
    if (isNull())
        return false;
    if (width <= 0 || height <= 0)
        return true;
    if (!bits || pitch < (width + 7) / 8)
        return false;
    // The part of the image that lands on the surface, in image coordinates.
    const int c0 = std::max(0, -x);
    // Example: x = -5, width 10, surface width 100 gives c0 = 5 and c1 = 10, so the five image
    // columns left of the surface are dropped.
    const int c1 = std::min(width, m_width - x);
    const int r0 = std::max(0, -y);
    const int r1 = std::min(height, m_height - y);
    if (c0 >= c1 || r0 >= r1)
        return true;
    const int b0 = c0 / 8;
    const int b1 = (c1 - 1) / 8;
    for (int r = r0; r < r1; ++r) {
        const uint8_t* src = bits + size_t(r) * size_t(pitch);
        uint8_t* dst = m_bits.data() + size_t(y + r) * m_stride;
        for (int b = b0; b <= b1; ++b) {
            const int from = b == b0 ? c0 % 8 : 0;
            const int to = b == b1 ? (c1 - 1) % 8 + 1 : 8;
            const uint8_t v = src[b] & spanMask(from, to);
            // Only ink bits are ORed in, so blank source pixels leave the surface unchanged, and
            // an empty byte has nothing to add.
            if (!v)
                continue;
            // Pixel 0 of this source byte lands on surface pixel p; the masked bits all land inside the row.
            const int p = x + b * 8;
            // The shift is taken modulo 8 so that it works for negative p. For p = -5 the shift is
            // 3 and the index is -1, so only the second write happens, and v << 5 puts source
            // pixels 5 to 7 on surface pixels 0 to 2.
            const int shift = ((p % 8) + 8) % 8;
            const int index = (p - shift) / 8;
            if (index >= 0)
                dst[index] |= uint8_t(v >> shift);
            if (shift && index + 1 < m_stride)
                dst[index + 1] |= uint8_t(v << (8 - shift));
        }
    }
    return true;
}

int RasterSurface::pixel(int x, int y) const
{
    if (isNull() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Invalid;
    // Bit 7 - x % 8 holds pixel x, which matches the most significant bit first layout.
    return (m_bits[size_t(y) * m_stride + x / 8] >> (7 - x % 8)) & 1 ? Ink : Blank;
}

int RasterSurface::readRows(int top, int count, uint8_t* dest, size_t destSize) const
{
    // Only whole rows that all lie on the surface are copied, and only when dest holds count times
    // the stride. Padding bytes are copied with them; the result is the row count, or 0 on
    // refusal.
    if (isNull() || !dest || top < 0 || count <= 0 || count > m_height - top ||
        destSize < size_t(count) * size_t(m_stride))
        return 0;
    std::memcpy(dest, m_bits.data() + size_t(top) * m_stride, size_t(count) * m_stride);
    return count;
}

std::span<const uint8_t> RasterSurface::row(int y) const
{
    if (isNull() || y < 0 || y >= m_height)
        return {};
    // The span includes the row's padding bytes and stays valid only while the surface's storage
    // is unchanged.
    return {m_bits.data() + size_t(y) * m_stride, size_t(m_stride)};
}
