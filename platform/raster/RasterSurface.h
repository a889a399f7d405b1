#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class RasterFont;

// A memory drawing surface of one-bit pixels, standing in for a memory device context with a monochrome bitmap
// selected. A pixel is ink or blank; in memory and when read back the leftmost pixel of a byte is its most
// significant bit and a set bit is ink. Rows are padded to a multiple of 16 bits (2 bytes), as the system pads
// monochrome bitmap rows for GetBitmapBits (a device-independent read pads to 32 bits; at the default width of
// 2048 both give 256 bytes); the padding bits stay blank.
// A surface of an impossible size is null and every call on it fails, as a device context without a bitmap.
class RasterSurface {
public:
    static constexpr int DefaultWidth = 2048;
    static constexpr int DefaultHeight = 480;
    // pixel() answers these, as GetPixel answers the background, the text colour or CLR_INVALID.
    static constexpr int Blank = 0;
    static constexpr int Ink = 1;
    static constexpr int Invalid = -1;

    explicit RasterSurface(int width = DefaultWidth, int height = DefaultHeight);

    bool isNull() const { return m_stride == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bytes per row as rows are read back.
    int stride() const { return m_stride; }

    // Text cells are cleared before the text is drawn (the system's opaque background mode, its default);
    // with false only the ink is drawn.
    void setBackgroundOpaque(bool opaque) { m_opaque = opaque; }
    bool backgroundOpaque() const { return m_opaque; }

    // Fills left <= x < right, top <= y < bottom, clipped to the surface; blank unless ink is asked for.
    bool fillRect(int left, int top, int right, int bottom, bool ink = false);
    bool clear() { return fillRect(0, 0, m_width, m_height); }

    // Draws text in one font with its cell's top-left corner at (x, y): each UTF-16 character at the pen
    // position, the pen moving by each character's advance; no kerning, shaping or fallback to another face.
    // Ink outside the surface is dropped. Fails only on a null surface or when the font cannot load a glyph.
    bool textOut(const RasterFont& font, int x, int y, std::u16string_view text);
    bool textOut(const RasterFont& font, int x, int y, char16_t ch) { return textOut(font, x, y, {&ch, 1}); }

    // Adds the ink of a one-bit image (rows `pitch` bytes apart, leftmost pixel in the high bit) with its
    // top-left pixel at (x, y); ink outside the surface is dropped. Fails when a row cannot hold `width` pixels.
    bool drawBits(int x, int y, const uint8_t* bits, int pitch, int width, int height);

    // The rectangle (right and bottom exclusive) that holds every dot inked by fills and drawn images since the
    // last resetInkedArea(), clipped to the surface; empty (right <= left) when nothing was inked. Lets a caller
    // that cleared an area before drawing look only where the drawing can have landed.
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    Area inkedArea() const { return m_inked; }
    void resetInkedArea() { m_inked = Area{}; }

    int pixel(int x, int y) const;
    // Copies `count` whole rows from row `top` down to dest, stride() bytes each. Answers the rows copied, or 0
    // (nothing copied) when they are not all inside the surface or dest is too small for them.
    int readRows(int top, int count, uint8_t* dest, size_t destSize) const;
    // One row in place; empty outside the surface.
    std::span<const uint8_t> row(int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    bool m_opaque = true;
    Area m_inked;
    std::vector<uint8_t> m_bits;

    void addInked(int left, int top, int right, int bottom);
};
