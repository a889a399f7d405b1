#include "platform/raster/RasterSurface.h"

#include "platform/raster/DotWords.h"
#include "platform/raster/RasterFont.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// Larger surfaces are refused, as the system refuses a bitmap it cannot allocate.
constexpr int kMaxSide = 32767;
constexpr size_t kMaxBytes = size_t(64) << 20;

// The bits of one byte from pixel `from` up to (not including) pixel `to`, 0 <= from < to <= 8.
uint8_t spanMask(int from, int to)
{
    return uint8_t((0xFF >> from) & (0xFF << (8 - to)));
}

// Glyph-sized runs are a few dozen bytes at most: stored as words, the last one overlapping, rather than by a
// call per row (which the compiler would make of a plain loop).
#if defined(__clang__)
__attribute__((no_builtin("memset")))
#endif
void fillBytes(uint8_t* p, int count, uint64_t fill)
{
    if (count >= 8) {
        int k = 0;
        for (; k + 8 <= count; k += 8)
            std::memcpy(p + k, &fill, sizeof fill);
        if (k < count)
            std::memcpy(p + count - 8, &fill, sizeof fill);
    } else if (count >= 4) {
        const auto half = uint32_t(fill);
        std::memcpy(p, &half, sizeof half);
        std::memcpy(p + count - 4, &half, sizeof half);
    } else {
        for (int k = 0; k < count; ++k)
            p[k] = uint8_t(fill);
    }
}

} // namespace

RasterSurface::RasterSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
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
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (left >= right || top >= bottom)
        return true;
    const int firstByte = left / 8;
    const int lastByte = (right - 1) / 8;
    const uint8_t firstMask = spanMask(left % 8, firstByte == lastByte ? (right - 1) % 8 + 1 : 8);
    const uint8_t lastMask = spanMask(0, (right - 1) % 8 + 1);
    const auto apply = [ink](uint8_t& byte, uint8_t mask) {
        byte = ink ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
    };
    if (ink)
        addInked(left, top, right, bottom);
    // Held in locals: stores through the rows could otherwise alias the vector's own pointer.
    uint8_t* const bits = m_bits.data();
    const size_t stride = size_t(m_stride);
    const int middle = lastByte - firstByte - 1;
    const uint64_t fill = ink ? ~uint64_t(0) : 0;
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = bits + size_t(y) * stride;
        apply(row[firstByte], firstMask);
        if (lastByte > firstByte) {
            fillBytes(row + firstByte + 1, middle, fill);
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
    const int c1 = std::min(width, m_width - x);
    const int r0 = std::max(0, -y);
    const int r1 = std::min(height, m_height - y);
    if (c0 >= c1 || r0 >= r1)
        return true;
    const int b0 = c0 / 8;
    const int b1 = (c1 - 1) / 8;
    const uint8_t firstMask = spanMask(c0 % 8, b0 == b1 ? (c1 - 1) % 8 + 1 : 8);
    const uint8_t lastMask = spanMask(0, (c1 - 1) % 8 + 1);
    addInked(x + c0, y + r0, x + c1, y + r1);
    // Source byte b0 lands shifted right by `shift` from surface byte `first` on; the bytes after it follow.
    const int p0 = x + b0 * 8;
    const int shift = ((p0 % 8) + 8) % 8;
    const int first = (p0 - shift) / 8;
    const int n = b1 - b0 + 1;
    const bool inside = first >= 0 && first + n <= m_stride;
    // Held in a local: stores through the rows could otherwise alias the vector's own pointer.
    uint8_t* const surface = m_bits.data();
    const size_t stride = size_t(m_stride);
    for (int r = r0; r < r1; ++r) {
        const uint8_t* src = bits + size_t(r) * size_t(pitch) + b0;
        uint8_t* dst = surface + size_t(y + r) * stride;
        if (!inside) {
            for (int k = 0; k < n; ++k) {
                const uint8_t v = src[k] & (k == 0 ? firstMask : k == n - 1 ? lastMask : 0xFF);
                if (!v)
                    continue;
                // The masked bits all land inside the row.
                const int index = first + k;
                if (index >= 0)
                    dst[index] |= uint8_t(v >> shift);
                if (shift && index + 1 < m_stride)
                    dst[index + 1] |= uint8_t(v << (8 - shift));
            }
            continue;
        }
        uint8_t* d = dst + first;
        // Each byte adds its dots shifted right; the bits shifted out carry into the next byte.
        uint8_t v = src[0] & firstMask;
        if (n == 1) {
            d[0] |= uint8_t(v >> shift);
            if (shift && first + 1 < m_stride)
                d[1] |= uint8_t(v << (8 - shift));
            continue;
        }
        d[0] |= uint8_t(v >> shift);
        uint8_t carry = uint8_t(v << (8 - shift));
        int k = 1;
        for (; k + 8 <= n - 1; k += 8) {
            const uint64_t w = loadDots(src + k);
            storeDots(d + k, loadDots(d + k) | (w >> shift) | (uint64_t(carry) << 56));
            carry = uint8_t(w << (8 - shift));
        }
        for (; k < n; ++k) {
            v = k == n - 1 ? uint8_t(src[k] & lastMask) : src[k];
            d[k] |= uint8_t(carry | (v >> shift));
            carry = uint8_t(v << (8 - shift));
        }
        if (carry && first + n < m_stride)
            d[n] |= carry;
    }
    return true;
}

void RasterSurface::addInked(int left, int top, int right, int bottom)
{
    if (m_inked.right <= m_inked.left) {
        m_inked = Area{left, top, right, bottom};
        return;
    }
    m_inked.left = std::min(m_inked.left, left);
    m_inked.top = std::min(m_inked.top, top);
    m_inked.right = std::max(m_inked.right, right);
    m_inked.bottom = std::max(m_inked.bottom, bottom);
}

int RasterSurface::pixel(int x, int y) const
{
    if (isNull() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Invalid;
    return (m_bits[size_t(y) * m_stride + x / 8] >> (7 - x % 8)) & 1 ? Ink : Blank;
}

int RasterSurface::readRows(int top, int count, uint8_t* dest, size_t destSize) const
{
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
    return {m_bits.data() + size_t(y) * m_stride, size_t(m_stride)};
}
