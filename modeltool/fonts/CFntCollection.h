#pragma once

#include "modeltool/fonts/CChrCollection.h"
#include "platform/base/Collection.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The font set: the font definitions queued for download, keyed by their printer font name (each letter once,
// compared without regard to case) and kept in the order of adding. The set owns private deep copies of its
// definitions. It is stored as a font-set file: a count line, then one 15-line record per font, CR LF after
// every line, 8-bit text.
class CFntCollection {
public:
    // The largest character height and width in printer dots a font-set file may give: well above the tallest
    // cell the renderer draws (480 rows) and the largest size the size lists offer, and its widest cell.
    static constexpr int32_t MaxFontHeight = 2048;
    static constexpr int32_t MaxFontWidth = 2048;
    // The largest memory figure a file may give, in KB (a font of 224 glyphs of 255 by 255 dots needs under 2 MB).
    static constexpr double MaxReqMemory = 65536.0;
    // A file is at most 26 records of at most 224 characters; anything far larger is no font-set file.
    static constexpr qint64 MaxFileSize = qint64(1) << 20;

    int32_t Count() const { return fonts_.count(); }
    bool FindItem(const QString& sFDname) const { return fonts_.contains(sFDname); }
    // Stores a deep copy of MyObject at the end under sFDname and answers True; a name already held shows
    // "Remove please selected font" and adds nothing.
    bool AddItem(const QString& sFDname, const CChrCollection& MyObject);
    // By position from 1; outside 1 to Count raises 9.
    void RemoveItem(int32_t lnumb);
    // The stored font at position lnumb (from 1), not a copy. Outside 1 to Count shows the error in a box and
    // answers nullptr.
    CChrCollection* Item(int32_t lnumb);
    const CChrCollection* Item(int32_t lnumb) const;
    // A name the set does not hold raises 5.
    CChrCollection& GetItemWithKey(const QString& s);
    void Clear() { fonts_.clear(); }

    // Replaces the set with the fonts of a font-set file and answers True. A file that is not wholly readable
    // leaves the set as it was and shows why (text 1030 for a file that is damaged or holds values no font can
    // have, else the error's description and number); no error reaches the caller.
    bool ReadXML(const QString& sPathName);
    // Replaces the set with the fonts of a font-set file's bytes, all or nothing; a file that is not wholly
    // readable raises (5 for one damaged or holding values no font can have) and leaves the set as it was.
    void ReadBytes(const QByteArray& bytes);
    // Writes the set as a font-set file. The file is made under a temporary name beside the target and takes the
    // target's place only when whole, so a failure leaves an existing file as it was. A font with neither
    // characters nor a code table raises 13; a file that cannot be made or written raises 75.
    void WriteXML(const QString& sPathName) const;

private:
    Collection<CChrCollection> fonts_;
};
