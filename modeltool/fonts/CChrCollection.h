#pragma once

#include "modeltool/fonts/CPoint.h"
#include "platform/base/Collection.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

// One soft font as the user defines it: face, size in printer dots, style, effects, direction, printer font name,
// code page and range, and the chosen characters in the order they were added (the order of the glyphs in the
// soft-font block and in the font-set file). Each printer code occurs once; characters are keyed by its decimal
// text. A copy is a deep copy: definitions never share characters.
class CChrCollection {
public:
    CChrCollection() = default;
    CChrCollection(const CChrCollection& other);
    CChrCollection& operator=(const CChrCollection& other);
    CChrCollection(CChrCollection&&) = default;
    CChrCollection& operator=(CChrCollection&&) = default;
    ~CChrCollection() = default;

    int32_t DefaultFontWidth() const { return defaultFontWidth_; }
    void setDefaultFontWidth(int32_t rhs) { defaultFontWidth_ = rhs; }
    // The code table of the chosen code page (element i for printer code i + 32); none until first set.
    std::optional<QList<int32_t>> FontCodes() const { return fontCodes_; }
    void setFontCodes(std::optional<QList<int32_t>> arrcode) { fontCodes_ = std::move(arrcode); }
    int32_t FontRotation() const { return fontRotation_; }
    void setFontRotation(int32_t rotation) { fontRotation_ = rotation; }
    uint8_t FontUnderline() const { return fontUnderline_; }
    void setFontUnderline(uint8_t chk) { fontUnderline_ = chk; }
    uint8_t FontStrikeout() const { return fontStrikeout_; }
    void setFontStrikeout(uint8_t chk) { fontStrikeout_ = chk; }
    int32_t FontStyle() const { return fontStyle_; }
    void setFontStyle(int32_t lStyle) { fontStyle_ = lStyle; }
    int32_t FontWidth() const { return fontWidth_; }
    void setFontWidth(int32_t lWidth) { fontWidth_ = lWidth; }
    int32_t FontHeight() const { return fontHeight_; }
    void setFontHeight(int32_t lHeight) { fontHeight_ = lHeight; }
    const QString& fontname() const { return fontname_; }
    void setFontname(const QString& sName) { fontname_ = sName; }
    const QString& DeviceFontName() const { return deviceFontName_; }
    void setDeviceFontName(const QString& sName) { deviceFontName_ = sName; }
    int32_t FontRange() const { return fontRange_; }
    void setFontRange(int32_t range) { fontRange_ = range; }
    double ReqMemory() const { return reqMemory_; }
    void setReqMemory(double dMemory) { reqMemory_ = dMemory; }

    int32_t Count() const { return chars_.count(); }
    bool FindItem(int32_t lnumb) const;
    // Appends a character; a printer code already present raises 457 and changes nothing. The character is kept
    // as its low 16 bits, so code-table values held below zero give the character they stand for.
    void AddItem(int32_t lCol, int32_t lRow, int32_t lCurN, int32_t lUnN);
    void AddChar(const CPoint& point);
    // Raises 5 for a printer code that is not present.
    void RemoveItem(int32_t lnumb);
    // By position from 1 in the order of adding; outside 1 to Count raises 9.
    CPoint& GetItem(int32_t lnumb);
    const CPoint& GetItem(int32_t lnumb) const;
    void Clear();

    // Reads this font's record of a font-set file from the open file, at the line where the record starts.
    // Numbers are read as the runtime converts them (13 when a value is no number, 6 when it is out of range); a
    // line that lacks the "<" a value ends at raises 5, as do lists of characters and printer codes of unequal
    // length and a printer code outside 32 to 255 or a character outside -32768 to 65535 (values below zero are
    // the low 16 bits, as code tables hold 8000 to FFFF); the end of the file raises 62; a printer code given
    // twice raises 457. The memory figure may use "." or "," as its decimal separator.
    void ReadXML(QIODevice& file);
    // Character values from 8000 to FFFF are written below zero, as code tables hold them.
    // Appends this font's record to the font-set file at sPathName. A definition with neither characters nor a
    // code table of 1 to 224 entries raises 13 and writes nothing; a file that cannot be opened raises 75.
    void WriteXML(const QString& sPathName) const;
    // Writes the record to an open file; the same errors, 75 when the write falls short.
    void WriteXML(QIODevice& file) const;

private:
    // The record's 15 lines in the file's 8-bit code, each ended by CR LF; 13 as for WriteXML.
    QByteArray RecordBytes() const;
    static QString key(int32_t printerCode) { return QString::number(printerCode); }

    QString deviceFontName_;
    QString fontname_;
    int32_t fontHeight_ = 0;
    int32_t fontWidth_ = 0;
    int32_t fontStyle_ = 0;
    uint8_t fontUnderline_ = 0;
    uint8_t fontStrikeout_ = 0;
    int32_t fontRotation_ = 0;
    int32_t fontRange_ = 0;
    std::optional<QList<int32_t>> fontCodes_;
    Collection<CPoint> chars_;
    double reqMemory_ = 0.0;
    int32_t defaultFontWidth_ = 0;
};
