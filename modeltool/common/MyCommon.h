#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>

class CInfo;

// Shared objects and small procedures of a model tool. The font engine's own objects (current font, font
// definition and set) are declared in modeltool/fonts/FontObjects.h, under this namespace.
namespace MyCommon {
// The chosen character range: its name, the text shown for it, and its code (71 to 75 for the fixed ranges,
// 235 for a choice made in the character picker).
extern QString RangeName;
extern QString RangeText;
extern int32_t RangeCode;
// Folder of the firmware package chosen last; empty until one is chosen.
extern QString FirmwareFolder;

// The code table of the chosen code page: entry i the UTF-16 character of printer code i + 32, 0 for none (held
// below zero from 8000 hex on); 224 entries, or 96 for the ASCII choice.
extern QList<int32_t> CodeTable;

// The language service, made on first use and released when the main window unloads.
CInfo& AppInfo();
void ReleaseAppInfo();

// The values above back to their initial ones and the language service released.
void Reset();

// Fills a face-name field of a font description: every byte set to 0, then the face name's 8-bit codes from the
// first byte on. At most size - 1 characters are copied, so the field always ends in a NUL (31 characters for
// the usual 32-byte field).
void FaceNameToBytes(std::span<uint8_t> faceName, const QString& name);

// Copies the 8-bit code of each character of s into buf from position 0; the rest of buf is left alone.
// An empty s raises error 5 and a buf shorter than s raises error 9, both before anything is written.
void StringToBytes(std::span<uint8_t> buf, const QString& s);
void StringToBytes(QByteArray& buf, const QString& s);

// The text of a font size for the size lists: unit 3 (millimetres) gives one decimal to short values
// ("8.0"), unit 4 (inches) two ("0.10", "1.00"); longer texts are kept as they are ("12.5", "0.15").
QString FormatSizeValue(double value, int16_t unit);
} // namespace MyCommon
