/*
 * Turns a logical font into a bi-level FreeType face with pixel metrics. create asks the catalog
 * for a face, opens it from file bytes the catalog shares, sizes it from the height and width, and
 * derives metrics and line bars from the face's tables. Measuring goes through Data::advance,
 * which keeps advances without making images; draw goes through Data::glyph, which keeps rendered
 * images up to a byte budget and renders larger ones again at each draw. loadSlot fills the face's
 * single glyph slot, which slotBox, slotAdvance and renderSlot then read, so each of them must
 * follow a loadSlot with no other load in between.
 */
#include "platform/raster/RasterFont.h"

#include "platform/raster/RasterSurface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <QChar>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <unordered_map>
#include <vector>

namespace {
// create refuses a font whose vertical or horizontal pixels per em exceed this.
constexpr int kMaxPixelsPerEm = 16384;
constexpr int kDefaultCellHeight = 16;
// Rendered glyphs are kept per font up to these sizes; larger ones are rendered again each time they are drawn.
constexpr size_t kCacheBudget = size_t(8) << 20;
constexpr size_t kMaxCachedGlyph = size_t(256) << 10;
// FreeType's own slant for synthesised italics, about 12 degrees.
constexpr FT_Fixed kObliqueShear = 0x0366A;
// Coordinates are kept far inside int; no glyph that far out can reach a surface.
constexpr int64_t kFar = int64_t(1) << 30;

// Clamps 64-bit pen sums to ±2^30 before they are cast to int; a pen of 3000000000 becomes
// 1073741824.
int clampCoord(int64_t v)
{
    return int(std::clamp(v, -kFar, kFar));
}

// A glyph kept per font: advance in whole pixels, and, only when hasImage, rows of pitch bytes
// with the leftmost pixel in the top bit.
struct Glyph {
    int advance = 0;
    bool hasImage = false;
    int left = 0; // from the pen position to the image's left column
    int top = 0;  // from the baseline up to the image's top row
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;
};

// UTF-16 units to characters: a valid surrogate pair is one character, a lone surrogate stays itself (and has
// no glyph).
template <class F> bool forEachChar(std::u16string_view text, F&& f)
{
    // Stops at the first character f rejects and returns false; empty text gives true. The pair
    // D83D DE00 is passed as U+1F600 and i moves past both units.
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!f(c))
            return false;
    }
    return true;
}
} // namespace

// The face's state and caches. The destructor body runs before any member is destroyed, so
// FT_Done_Face is called while catalog (which owns the library) and file are still held.
struct RasterFont::Data {
    std::shared_ptr<FontCatalog> catalog;
    // The face reads its file from these bytes, so they live as long as it does.
    std::shared_ptr<const FontCatalog::FileBytes> file;
    FT_Face face = nullptr;
    LogFont logFont;
    Metrics metrics;
    Bar underline;
    Bar strikeOut;
    QString faceName;
    QString fileName;
    bool embolden = false;
    bool oblique = false;
    bool symbolMap = false;
    // Keyed by glyph index, so characters that map to the same glyph, including every unmapped
    // character (index 0), share one entry. unordered_map keeps element references valid when it
    // grows, which draw relies on while it collects glyph pointers.
    mutable std::unordered_map<FT_UInt, Glyph> glyphs;
    // Advances of glyphs measured but not yet drawn: measuring needs no image, and making one was most of the cost.
    mutable std::unordered_map<FT_UInt, int> advances;
    // Bytes of cached images only; entries are never removed, so this only grows.
    mutable size_t cachedBytes = 0;
    // The last image renderGlyph had to convert (FreeType's own is used where it has the layout asked for).
    mutable Glyph converted;

    ~Data()
    {
        if (face)
            FT_Done_Face(face);
    }

    FT_UInt glyphIndex(char32_t ch) const
    {
        // U+0000 gives glyph 0, the face's missing glyph, without a lookup; an unmapped character
        // also ends at 0.
        if (ch == 0)
            return 0;
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // A symbol font maps the 8-bit codes at U+F020 to U+F0FF.
        if (!index && symbolMap && ch <= 0xFF)
            index = FT_Get_Char_Index(face, 0xF000 + ch);
        return index;
    }

    // The glyph in the face's slot, hinted for bi-level output, with bold and italic synthesised as needed.
    bool loadSlot(FT_UInt index) const
    {
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
            return false;
        FT_GlyphSlot slot = face->glyph;
        // A 1-bit embedded bitmap is kept; any other embedded bitmap is dropped and the outline
        // loaded instead, so every image stays bi-level.
        if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
            FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
            return false;
        // Emboldening happens before slotBox and slotAdvance read the slot, so both see the
        // thickened glyph.
        if (embolden)
            FT_GlyphSlot_Embolden(slot);
        // Only outlines are slanted; an embedded bitmap stays upright. The matrix adds about 0.21
        // of each point's height to its x, leaning the glyph right above the baseline.
        if (oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        return true;
    }

    // Pixel box of the loaded slot's image, relative to the pen and baseline (y up).
    void slotBox(int& left, int& bottom, int& right, int& top) const
    {
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            // The control box is in 26.6 units and is rounded outward: an xMax of 650 (10.16
            // pixels) gives (650 + 63) >> 6 = 11.
            left = int(box.xMin >> 6);
            bottom = int(box.yMin >> 6);
            right = int((box.xMax + 63) >> 6);
            top = int((box.yMax + 63) >> 6);
        } else {
            left = slot->bitmap_left;
            top = slot->bitmap_top;
            right = left + int(slot->bitmap.width);
            bottom = top - int(slot->bitmap.rows);
        }
    }

    // Copies the slot's image into glyph, rendering outlines to 1 bit first; false for a pixel
    // mode it cannot read.
    bool renderSlot(Glyph& glyph) const
    {
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
            return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        // The image is repacked at its own pitch, (width + 7) / 8 bytes, so a width of 13 takes 2
        // bytes whatever padding or sign FreeType's pitch has.
        glyph.pitch = (glyph.width + 7) / 8;
        glyph.bits.assign(size_t(glyph.pitch) * glyph.rows, 0);
        const int sourcePitch = std::abs(bitmap.pitch);
        for (int r = 0; r < glyph.rows; ++r) {
            // A negative pitch means FreeType stores rows bottom-up, so row r is read from rows -
            // 1 - r.
            const uint8_t* src = bitmap.buffer + size_t(bitmap.pitch < 0 ? glyph.rows - 1 - r : r) * sourcePitch;
            uint8_t* dst = glyph.bits.data() + size_t(r) * glyph.pitch;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                std::copy_n(src, glyph.pitch, dst);
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Gray pixels are thresholded at 128: column 10 sets bit 0x80 >> 2 = 0x20 of byte
                // 1.
                for (int c = 0; c < glyph.width; ++c)
                    if (src[c] >= 128)
                        dst[c / 8] |= uint8_t(0x80 >> (c % 8));
            } else {
                return false;
            }
        }
        glyph.hasImage = true;
        return true;
    }

    // The loaded slot's advance in whole pixels.
    int slotAdvance() const { return int((face->glyph->advance.x + 32) >> 6); }

    // The glyph's advance alone, as glyph() gives it.
    std::optional<int> advance(FT_UInt index) const
    {
        // A drawn glyph's cached advance is used first, so measuring and drawing agree; this
        // function never adds an image.
        if (const auto found = glyphs.find(index); found != glyphs.end())
            return found->second.advance;
        if (const auto found = advances.find(index); found != advances.end())
            return found->second;
        // A failed load is not remembered, so the next call tries again.
        if (!loadSlot(index))
            return std::nullopt;
        const int advance = slotAdvance();
        advances.emplace(index, advance);
        return advance;
    }

    // The glyph's advance, and its image when it is small enough to keep.
    const Glyph* glyph(FT_UInt index) const
    {
        // advances is not consulted here: a glyph first measured is loaded again when first drawn,
        // and its entry in advances stays.
        if (const auto found = glyphs.find(index); found != glyphs.end())
            return &found->second;
        if (!loadSlot(index))
            return nullptr;
        Glyph glyph;
        glyph.advance = slotAdvance();
        int left = 0, bottom = 0, right = 0, top = 0;
        slotBox(left, bottom, right, top);
        // The size is estimated from the unrendered box so that an oversized glyph is never
        // rendered just to be discarded: a 100 by 120 box gives 13 * 120 = 1560 bytes.
        const size_t bytes = size_t(std::max(0, (right - left + 7) / 8)) * size_t(std::max(0, top - bottom));
        // Once the budget is used up, later glyphs are stored with their advance only, and draw
        // renders them again each time.
        if (bytes <= kMaxCachedGlyph && cachedBytes + bytes <= kCacheBudget) {
            if (!renderSlot(glyph))
                return nullptr;
            // The rendered size is counted, which can differ from the estimate.
            cachedBytes += glyph.bits.size();
        }
        // A glyph too large for an image is stored too, so its advance is not loaded again.
        return &glyphs.emplace(index, std::move(glyph)).first->second;
    }
};

RasterFont::RasterFont(std::unique_ptr<Data> data) : d(std::move(data)) {}

RasterFont::~RasterFont() = default;

std::unique_ptr<RasterFont> RasterFont::create(const LogFont& logFont)
{
    return create(logFont, FontCatalog::current());
}

std::unique_ptr<RasterFont> RasterFont::create(const LogFont& logFont, std::shared_ptr<FontCatalog> catalog)
{
    // current() can return null when fontconfig fails, which makes every font without a named
    // catalog fail here.
    if (!catalog || logFont.escapement != 0 || logFont.orientation != 0)
        return nullptr;
    const auto match = catalog->match(logFont.faceNameText(), logFont.weight, logFont.italic != 0);
    if (!match)
        return nullptr;

    auto d = std::make_unique<Data>();
    d->catalog = catalog;
    d->logFont = logFont;
    d->glyphs.reserve(256);
    d->embolden = match->embolden;
    d->oblique = match->oblique;
    d->fileName = match->file;
    // The face reads from these bytes in place, so they must be held in d->file for the face's
    // whole life.
    d->file = catalog->fileBytes(match->file);
    if (!d->file ||
        FT_New_Memory_Face(catalog->library(), d->file->data, FT_Long(d->file->size), match->index, &d->face) != 0 ||
        !FT_IS_SCALABLE(d->face))
        return nullptr;
    FT_Face face = d->face;
    // Unicode is preferred, then the symbol charmap; with neither, the face keeps its default
    // charmap and symbolMap stays false.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        d->symbolMap = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;

    // Design metrics, in font units.
    const double upem = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A table whose version is 0xFFFF is treated as absent, so its zero fields do not reach the
    // metrics below.
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const double hheaAscent = hhea ? hhea->Ascender : face->ascender;
    const double hheaDescent = hhea ? -hhea->Descender : -face->descender;
    double winAscent = os2 ? os2->usWinAscent : 0;
    // Some fonts store the descent negative.
    double winDescent = os2 ? std::abs(int16_t(os2->usWinDescent)) : 0;
    // Windows metrics that sum to zero are replaced by the horizontal header's ascent and descent.
    if (winAscent + winDescent <= 0) {
        winAscent = hheaAscent;
        winDescent = hheaDescent;
    }
    if (upem <= 0 || winAscent + winDescent <= 0)
        return nullptr;
    // Without an OS/2 average the advance of 'x' in font units is used, else half an em.
    double averageWidth = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : 0;
    if (averageWidth <= 0) {
        FT_Fixed advance = 0;
        const FT_UInt x = FT_Get_Char_Index(face, 'x');
        averageWidth =
            x && FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &advance) == 0 && advance > 0 ? advance : upem / 2;
    }

    // The height picks the em size: a character height directly, a cell height through the face's cell.
    const int64_t height = logFont.height == 0 ? kDefaultCellHeight : logFont.height;
    int64_t ppem = 0;
    int ascent = 0;
    int descent = 0;
    if (height < 0) {
        ppem = -height;
        if (ppem > kMaxPixelsPerEm)
            return nullptr;
        // For a height of -40 with 2048 units per em, winAscent 1901 and winDescent 483: ppem 40,
        // ascent lround(37.13) = 37, descent lround(9.43) = 9.
        ascent = int(std::lround(winAscent * double(ppem) / upem));
        descent = int(std::lround(winDescent * double(ppem) / upem));
    } else {
        // For a height of 16 with the same face: ppem llround(16 * 2048 / 2384) = 14, ascent
        // lround(12.76) = 13, and descent takes the remaining 3 so the cell is exactly 16.
        ppem = std::max<int64_t>(1, std::llround(double(height) * upem / (winAscent + winDescent)));
        if (ppem > kMaxPixelsPerEm)
            return nullptr;
        ascent = int(std::lround(double(height) * winAscent / (winAscent + winDescent)));
        descent = int(height) - ascent;
    }
    // A width stretches the em horizontally so that the face's average character width becomes that width.
    int64_t xppem = ppem;
    if (logFont.width != 0) {
        // The width's magnitude is used: 8 with an average width of 1038 and 2048 units per em
        // gives llround(15.78) = 16 horizontal pixels per em.
        xppem = std::max<int64_t>(1, std::llround(std::abs(double(logFont.width)) * upem / averageWidth));
        if (xppem > kMaxPixelsPerEm)
            return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, FT_UInt(xppem), FT_UInt(ppem)) != 0)
        return nullptr;

    const double yScale = double(ppem) / upem;
    const double xScale = double(xppem) / upem;
    Metrics& m = d->metrics;
    m.height = ascent + descent;
    m.ascent = ascent;
    m.descent = descent;
    // The cell minus the em: 46 - 40 = 6 in the -40 example.
    m.internalLeading = m.height - int(ppem);
    const double lineGap = hhea ? hhea->Line_Gap : 0;
    // The line gap less what the Windows metrics exceed the horizontal header's, never below 0: a
    // gap of 67 with equal sums at ppem 40 gives lround(1.31) = 1.
    m.externalLeading =
        std::max(0, int(std::lround((lineGap - ((winAscent + winDescent) - (hheaAscent + hheaDescent))) * yScale)));
    m.aveCharWidth = int(std::lround(averageWidth * xScale));
    m.maxCharWidth = int(std::lround((hhea ? hhea->advance_Width_Max : face->max_advance_width) * xScale));
    // Synthesised bold reports 700; otherwise the face's OS/2 weight class, or 400 without one.
    m.weight = d->embolden ? FW_BOLD : (os2 ? os2->usWeightClass : FW_NORMAL);
    m.italic = d->oblique || (face->style_flags & FT_STYLE_FLAG_ITALIC);
    m.underlined = logFont.underline != 0;
    m.struckOut = logFont.strikeOut != 0;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.pixelsPerEm = int(ppem);

    // A bar whose top edge lies `top` font units above the baseline, kept inside the cell.
    const auto bar = [&](double top, double thickness) {
        Bar b;
        b.thickness = std::min(std::max(1, int(std::lround(thickness * yScale))), m.height);
        b.top = std::clamp(ascent - int(std::lround(top * yScale)), 0, m.height - b.thickness);
        return b;
    };
    // Without the tables' values, the underline sits a tenth of an em below the baseline and the
    // strikeout 0.3 em above it, both a twentieth of an em thick.
    const double fallbackThickness = upem / 20;
    d->underline = post && post->underlineThickness > 0 ? bar(post->underlinePosition, post->underlineThickness)
                                                        : bar(-upem / 10, fallbackThickness);
    d->strikeOut = os2 && os2->yStrikeoutSize > 0 ? bar(os2->yStrikeoutPosition, os2->yStrikeoutSize)
                                                  : bar(upem * 0.3, fallbackThickness);

    // The name of the face actually opened, which differs from the one asked for when the catalog
    // substituted another family.
    d->faceName = FontCatalog::legacyFamily(face);
    return std::unique_ptr<RasterFont>(new RasterFont(std::move(d)));
}

const LogFont& RasterFont::logFont() const
{
    return d->logFont;
}
const RasterFont::Metrics& RasterFont::metrics() const
{
    return d->metrics;
}
QString RasterFont::faceName() const
{
    return d->faceName;
}
QString RasterFont::fileName() const
{
    return d->fileName;
}
bool RasterFont::synthesizedBold() const
{
    return d->embolden;
}
bool RasterFont::synthesizedItalic() const
{
    return d->oblique;
}
RasterFont::Bar RasterFont::underlineBar() const
{
    return d->underline;
}
RasterFont::Bar RasterFont::strikeOutBar() const
{
    return d->strikeOut;
}

// An unmapped character gives the missing glyph's width; nullopt only when the glyph cannot be
// loaded.
std::optional<int> RasterFont::charWidth(char32_t ch) const
{
    return d->advance(d->glyphIndex(ch));
}

// Sums the advances in 64 bits; the height is always the cell height. Any glyph that fails to load
// makes the whole extent nullopt; empty text gives a width of 0.
std::optional<QSize> RasterFont::textExtent(std::u16string_view text) const
{
    int64_t width = 0;
    const bool ok = forEachChar(text, [&](char32_t ch) {
        const std::optional<int> advance = d->advance(d->glyphIndex(ch));
        if (advance)
            width += *advance;
        return advance.has_value();
    });
    if (!ok)
        return std::nullopt;
    return QSize(clampCoord(width), d->metrics.height);
}

// False for U+0000 and for characters no charmap lookup finds; the symbol-font fallback counts as
// found.
bool RasterFont::hasGlyph(char32_t ch) const
{
    return d->glyphIndex(ch) != 0;
}

// Bypasses the glyph cache and works on the slot directly.
std::optional<RasterFont::GlyphImage> RasterFont::renderGlyph(char32_t ch) const
{
    if (!d->loadSlot(d->glyphIndex(ch)))
        return std::nullopt;
    FT_GlyphSlot slot = d->face->glyph;
    GlyphImage image;
    image.advance = d->slotAdvance();
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return std::nullopt;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = int(bitmap.width);
    image.rows = int(bitmap.rows);
    // An empty image, as for a space, is returned with no bits and a pitch of 0.
    if (image.width == 0 || image.rows == 0)
        return image;
    // A bi-level rendering is used in place.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.pitch > 0) {
        image.pitch = bitmap.pitch;
        image.bits = bitmap.buffer;
        return image;
    }
    // Otherwise the image is repacked into converted, which the next such call overwrites.
    if (!d->renderSlot(d->converted))
        return std::nullopt;
    image.pitch = d->converted.pitch;
    image.bits = d->converted.bits.data();
    return image;
}

// Places every glyph before drawing anything, so a glyph that fails to load leaves the surface
// untouched; then fills the background, draws the images, and adds the lines.
bool RasterFont::draw(RasterSurface& surface, int x, int y, std::u16string_view text, bool opaque) const
{
    struct Placed {
        FT_UInt index = 0;
        const Glyph* glyph = nullptr;
        int64_t pen = 0;
    };
    // Text is mostly one character at a time: short runs are placed without allocating.
    constexpr size_t kInline = 16;
    std::array<Placed, kInline> inlinePlaced;
    std::vector<Placed> heapPlaced;
    // Characters never outnumber UTF-16 units, so text.size() entries are always enough.
    if (text.size() > kInline)
        heapPlaced.resize(text.size());
    Placed* const placedData = text.size() > kInline ? heapPlaced.data() : inlinePlaced.data();
    size_t count = 0;
    int64_t pen = x;
    const bool ok = forEachChar(text, [&](char32_t ch) {
        const FT_UInt index = d->glyphIndex(ch);
        const Glyph* glyph = d->glyph(index);
        if (!glyph)
            return false;
        placedData[count++] = {index, glyph, pen};
        pen += glyph->advance;
        return true;
    });
    if (!ok)
        return false;
    const std::span<const Placed> placed(placedData, count);

    // The background and the lines span from x to the final pen, and the background from y down
    // one cell height.
    const int left = clampCoord(x);
    const int right = clampCoord(pen);
    const int top = clampCoord(y);
    if (opaque)
        surface.fillRect(left, top, right, clampCoord(int64_t(y) + d->metrics.height));
    // The baseline lies ascent rows below the cell top y.
    const int64_t baseline = int64_t(y) + d->metrics.ascent;
    for (const Placed& p : placed) {
        const Glyph* glyph = p.glyph;
        Glyph large;
        if (!glyph->hasImage) {
            // Too large to keep: render it again, unless none of it can land on the surface.
            if (!d->loadSlot(p.index))
                return false;
            int l = 0, b = 0, r = 0, t = 0;
            d->slotBox(l, b, r, t);
            if (p.pen + r <= 0 || p.pen + l >= surface.width() || baseline - t >= surface.height() || baseline - b <= 0)
                continue;
            if (!d->renderSlot(large))
                return false;
            glyph = &large;
        }
        // Image offsets are relative to the pen and baseline with y up, so the top row lands at
        // baseline - top.
        surface.drawBits(clampCoord(p.pen + glyph->left), clampCoord(baseline - glyph->top), glyph->bits.data(),
                         glyph->pitch, glyph->width, glyph->rows);
    }
    // The lines run exactly across the advances.
    for (const auto& [on, bar] :
         {std::pair{d->logFont.underline != 0, d->underline}, std::pair{d->logFont.strikeOut != 0, d->strikeOut}})
        if (on && bar.thickness > 0)
            surface.fillRect(left, clampCoord(int64_t(top) + bar.top), right,
                             clampCoord(int64_t(top) + bar.top + bar.thickness), true);
    // True also when every glyph fell outside the surface and nothing was drawn.
    return true;
}
