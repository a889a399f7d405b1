#pragma once

#include "platform/raster/FontCatalog.h"
#include "platform/raster/LogFont.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

class RasterSurface;

// A font made from a logical font description, for drawing bi-level text into a RasterSurface and measuring it,
// as a font created from a LOGFONT on a monochrome memory device context draws and measures: the face the
// catalog picks for the name (any name gets a face), hinted outlines rendered without anti-aliasing, no shaping
// and no fallback to another face. U+0000 and every character the face lacks draw the face's glyph 0 (.notdef).
// Bold and italic take the family's bold and italic faces, or are synthesised when it has none.
class RasterFont {
public:
    // The cell metrics, as TEXTMETRIC gives them, in pixels.
    struct Metrics {
        int height = 0;          // ascent + descent: the cell height
        int ascent = 0;          // rows above the baseline
        int descent = 0;         // rows below it
        int internalLeading = 0; // height less the em height
        int externalLeading = 0;
        int aveCharWidth = 0;
        int maxCharWidth = 0;
        int weight = 0;
        bool italic = false;
        bool underlined = false;
        bool struckOut = false;
        bool fixedPitch = false;
        int pixelsPerEm = 0;
    };

    // A line drawn by an underline or strike-out font: its rows from the top of the cell, inside the cell.
    struct Bar {
        int top = 0;
        int thickness = 0;
    };

    // Null when the catalog has no scalable face at all, the face cannot be loaded, the size is beyond 16384
    // pixels per em, or the description asks for turned text (escapement or orientation not 0).
    static std::unique_ptr<RasterFont> create(const LogFont& logFont);
    static std::unique_ptr<RasterFont> create(const LogFont& logFont, std::shared_ptr<FontCatalog> catalog);
    ~RasterFont();
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

    const LogFont& logFont() const;
    const Metrics& metrics() const;
    int cellHeight() const { return metrics().height; }
    // The family drawn (its legacy name), which differs from the one asked for when it was substituted.
    QString faceName() const;
    QString fileName() const;
    bool synthesizedBold() const;
    bool synthesizedItalic() const;

    // Where the underline and the strike-out line go (drawn only when the description asks for them): the
    // positions and thicknesses the face gives (post table, OS/2 table), at least one row, moved inside the cell.
    Bar underlineBar() const;
    Bar strikeOutBar() const;

    // The advance of one character, hinted and with the width stretch applied; the pen moves by it.
    std::optional<int> charWidth(char32_t ch) const;
    // Width: the sum of the advances; height: the cell height (also for empty text).
    std::optional<QSize> textExtent(std::u16string_view text) const;
    // Whether the face has a glyph of its own for the character (U+0000 never has).
    bool hasGlyph(char32_t ch) const;

    // One character's glyph as drawing it puts it down, for a caller that places the dots itself: the image (rows
    // `pitch` bytes apart, leftmost dot in the high bit; bits after `width` in a row are no part of it) placed
    // from the pen and the baseline, and the advance. Rendered anew and not kept; the image lives until the next
    // call on the font.
    struct GlyphImage {
        int advance = 0;
        int left = 0; // from the pen position to the image's left column
        int top = 0;  // from the baseline up to the image's top row
        int width = 0;
        int rows = 0;
        int pitch = 0;
        const unsigned char* bits = nullptr;
    };
    // Empty when the glyph cannot be loaded or rendered.
    std::optional<GlyphImage> renderGlyph(char32_t ch) const;

private:
    friend class RasterSurface;
    struct Data;
    explicit RasterFont(std::unique_ptr<Data> data);
    bool draw(RasterSurface& surface, int x, int y, std::u16string_view text, bool opaque) const;

    std::unique_ptr<Data> d;
};
