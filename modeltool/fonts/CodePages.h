#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class CChrCollection;

// The printer code-page tables built into the model tools, looked up by code-page number as the string table
// would give them: 224 values for printer codes 32 to 255, each the UTF-16 code of the character as four
// upper-case hex digits ("0000" where the page has none), separated by single blanks (1119 characters).
//
// A character entry pairs a character with its printer code in one 32-bit value: the UTF-16 code in bits 0-15,
// the printer code in bits 16-23, bits 24-31 zero. Table values of 8000 to FFFF are read as signed 16-bit numbers,
// so code tables hold them below zero; only their low 16 bits are the character.
class CodePages {
public:
    static constexpr int32_t FirstCode = 32;
    static constexpr int32_t TableSize = 224; // printer codes 32 to 255
    static constexpr int32_t AsciiSize = 96;  // printer codes 32 to 127 of the "ASCII 32-127" choice
    static constexpr int32_t AsciiCodePage = 1250;
    // The code-page list's entry for the printer codes 32 to 127 alone.
    static QString asciiChoice() { return QStringLiteral("ASCII 32-127"); }

    // The code-page numbers that have a table, in stored order.
    static QList<int32_t> numbers();
    static bool contains(int32_t codePage);
    // The table of a code page; a number without a table raises 326.
    static QString text(int32_t codePage);

    // The first `count` values of a table text as a code table (signed 16-bit, widened). Too few values raise 9, a
    // value that is not four hex digits raises 13.
    static QList<int32_t> values(const QString& tableText, int32_t count = TableSize);
    // One character entry for every character a table text defines, in printer-code order.
    static QList<int32_t> codeList(const QString& tableText);

    static int32_t characterEntry(int32_t value, int32_t printerCode)
    {
        return static_cast<int32_t>((static_cast<uint32_t>(value) & 0xFFFFu) |
                                    ((static_cast<uint32_t>(printerCode) & 0xFFu) << 16));
    }
    static char16_t entryCharacter(int32_t entry) { return static_cast<char16_t>(entry & 0xFFFF); }
    static int32_t entryPrinterCode(int32_t entry) { return (entry >> 16) & 0xFF; }
};

// Fills codeTable from the loaded table text codePageMap: 96 entries when asciiOnly, else 224, and gives
// curFontDef a copy. On an error (see CodePages::values) codeTable and curFontDef keep what they held.
void LoadCodeTable(bool asciiOnly, const QString& codePageMap, QList<int32_t>& codeTable, CChrCollection& curFontDef);
