#pragma once

#include "modeltool/link/TPortIO.h"
#include "platform/raster/FontCatalog.h"
#include "platform/raster/LogFont.h"
#include "platform/raster/RasterSurface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class RasterFont;

// Turns characters of an installed TrueType face into one-bit glyphs at printer resolution (one pixel of the
// drawing surface is one printer dot), measures their printer memory, tests a code page against the face, packs
// the glyphs into the printer's soft-font block and sends it through the object's own port link.
//
// Glyph rows run from the top of the font's character cell, so every glyph of a font has CellHeight rows; rows
// are never trimmed, only columns. In a byte the leftmost dot is the most significant bit and a set bit is ink.
// Turned glyphs are the upright ones turned 90 degrees clockwise.
//
// Code lists hold character entries: the UTF-16 character drawn in bits 0-15, the printer code it is stored
// under in bits 16-23.
//
// A failed drawing call raises error 1. One thread; a transfer lets events run between its 512-byte blocks, and
// while it runs only GetDownloadState and AbortDownload may be called.
class TFontDownloader {
public:
    // The count byte of the store-font command holds at most this many characters.
    static constexpr int32_t MaxChars = 255;

    TFontDownloader();
    ~TFontDownloader();
    TFontDownloader(const TFontDownloader&) = delete;
    TFontDownloader& operator=(const TFontDownloader&) = delete;

    // The font to render; changes take effect at the next SetupFont.
    QString fontname() const { return fontname_; }
    void setFontname(const QString& name) { fontname_ = name; }
    // Character height in dots (not the cell height).
    int32_t FontHeight() const { return FontHeight_; }
    void setFontHeight(int32_t height) { FontHeight_ = height; }
    // Average character width in dots; 0 keeps the face's natural width.
    int32_t FontWidth() const { return FontWidth_; }
    void setFontWidth(int32_t width) { FontWidth_ = width; }
    // 0 regular, 1 italic, 2 bold, 3 bold italic; any other value raises 9 at the next SetupFont.
    int32_t FontStyle() const { return FontStyle_; }
    void setFontStyle(int32_t style) { FontStyle_ = style; }
    bool FontUnderline() const { return FontUnderline_; }
    void setFontUnderline(bool on) { FontUnderline_ = on; }
    bool FontStrikeout() const { return FontStrikeout_; }
    void setFontStrikeout(bool on) { FontStrikeout_ = on; }

    // Makes the fonts from the variables and measures the cell, the line bars and the reference glyph (what
    // U+0000 draws, the face's box for a missing character).
    void SetupFont();
    // SetupFont without the reference glyph.
    void SetupFonttest();
    const RasterSurface& DcType() const { return MemDC; }

    // Mean advance of the characters 32 to 127 at the face's natural width, in pixels of the surface. Leaves
    // FontWidth as it was but the fonts at natural width until the next SetupFont.
    double GetAverageWidth();

    void AbortDownload() { PortIO_->AbortIO(); }
    // Bytes sent by the running or last transfer and their share of the block; true while none runs.
    bool GetDownloadState(int32_t& CompletionByteCount, int32_t& CompletionPercentage) const;

    // Printer bytes of the glyph rows of the first n entries in direction CharDir (0 upright, 1 turned). A cell
    // or glyph wider than 255 dots gives ok = false and leaves bytes alone.
    void EstimateMemory(int32_t CharDir, const QList<int32_t>& codeList, int32_t n, int32_t& bytes, bool& ok);
    // Whether the face in fontname draws every character of the first n entries as a glyph of its own (the euro
    // sign is never held against a face). Leaves the size and style variables as they were.
    void IsCharsetSupported(const QList<int32_t>& codeList, int32_t n, bool& ok);
    // Builds the soft-font block of the first n entries for the printer font FontLetter ('a' to 'z'). Raises 1
    // for another letter, a direction other than 0 or 1, more than MaxChars characters, a character that draws
    // nothing, a cell or glyph beyond 255 dots, or while a transfer runs; 9 when the list holds fewer than n.
    // A failed build leaves the previous block as it was.
    void BuildFontData(uint8_t FontLetter, int32_t CharDir, const QList<int32_t>& codeList, int32_t n);
    // Sends the block last built to the port text (a print file is appended to when OpenForAppend); result is
    // the port's result code (0 done, -1 no open, -2 write failed, -3 cancelled).
    void SendFontData(const QString& port, bool OpenForAppend, int32_t& result);

    // The block last built and its length (0 before the first).
    const QByteArray& FontBlock() const { return FontBlock_; }
    int32_t BlockLength() const { return BlockLength_; }
    // Rows of every glyph of the font set up last.
    int32_t CellHeight() const { return CellHeight_; }

private:
    struct Rect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    [[noreturn]] static void RaiseFail();
    LogFont fontDescription() const;
    int32_t cellWidth() const;
    void FindLinePos(bool underline, int32_t& pos, int32_t& thick);
    void MeasureLines();
    static size_t CopyRows(const std::vector<uint8_t>& source, uint8_t* destination, size_t destinationSize,
                           size_t start, int32_t rows, int32_t stride, int32_t rowBytes);
    int32_t GrabGlyph(int32_t lines, int32_t left);
    void WidenByBars(int64_t advance, int32_t scanned, int32_t& left, int32_t& right) const;
    int32_t MeasureGlyph(char16_t ch);
    // Draws one UTF-16 code unit into GlyphBuf as the charset test compares it: no bars, upright; false when it
    // has neither ink nor advance. The block's glyphs come from PlaceGlyph.
    bool RenderChar(char16_t UnicodeChar);
    // The block's way: the glyph's box found on FreeType's image itself (the box MeasureGlyph finds on the
    // surface) and its dots moved straight into the block, turned on the way where they are turned.
    bool PlaceGlyph(char16_t ch);
    void WriteUpright(uint8_t* record) const;
    void WriteTurned(uint8_t* record) const;

    QString fontname_;
    int32_t FontHeight_ = 0;
    int32_t FontWidth_ = 0;
    int32_t FontStyle_ = 0;
    bool FontUnderline_ = false;
    bool FontStrikeout_ = false;

    std::unique_ptr<TPortIO> PortIO_ = TPortIO::create();
    static constexpr std::array<int32_t, 4> WeightTable{FW_NORMAL, FW_NORMAL, FW_BOLD, FW_BOLD};
    static constexpr std::array<uint8_t, 4> ItalicTable{0, 1, 0, 1};
    std::vector<uint8_t> GlyphBuf;
    std::vector<uint8_t> RefBuf;
    QByteArray FontBlock_;
    // The block under construction; swapped with FontBlock_ once complete, so its storage is reused.
    QByteArray BuildBuf_;
    int32_t BlockLength_ = 0;
    RasterSurface MemDC;
    std::unique_ptr<RasterFont> PlainFont;
    int32_t BitmapWidth = 0;
    int32_t BitmapHeight = 0;
    Rect CellRect;
    int32_t UnderlinePos = 0;
    int32_t UnderlineThick = 0;
    int32_t StrikePos = 0;
    int32_t StrikeThick = 0;
    int32_t SpaceWidth = 0;
    int32_t CellHeight_ = 0;
    int32_t GlyphWidth = 0;
    int32_t GlyphSpacing = 0;
    int32_t RowStride = 0;
    int32_t GlyphRowBytes = 0;
    int32_t RotRowBytes = 0;
    int32_t RefRowBytes = 0;
    // The part of the cell the last drawing may have inked (empty when first > last), so that clearing the cell
    // touches only that: byte columns and rows.
    struct InkArea {
        int32_t firstByte = 0;
        int32_t lastByte = 255;
        int32_t top = 0;
        int32_t bottom = RasterSurface::DefaultHeight - 1;
    };
    InkArea Dirty;
    // The rows of the cell ORed together, one byte per byte column.
    std::array<uint8_t, 256> ColumnInk{};
    // The glyph PlaceGlyph placed: FreeType's image (valid until the font renders again), the image column of the
    // box's column 0, the cell row of the image's row 0, and what each row of the cell holds.
    const uint8_t* PlacedBits = nullptr;
    int32_t PlacedPitch = 0;
    int32_t PlacedWidth = 0;
    int32_t PlacedRows = 0;
    int32_t PlacedColumn = 0;
    int32_t PlacedRow = 0;
    // Whether the charset test found each character drawn, for this face in this catalog.
    std::unordered_map<char16_t, bool> CharsetAnswers;
    QString CharsetFace;
    std::weak_ptr<FontCatalog> CharsetCatalog;
    // The image bytes' dots across its rows, to find the box's columns.
    std::vector<uint8_t> PlacedInk;
    enum : uint8_t { RowBlank, RowImage, RowBar };
    std::array<uint8_t, 256> RowKind{};
};
