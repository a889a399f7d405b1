#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The printer's replies to the memory ("UM"), identification ("UV") and cartridge ("UDC") queries, read from the
// bytes that arrived. Each byte is one character of the 8-bit code page. Pure functions: no port, no message.
class PrinterReplies {
public:
    // Indexes into Memory::sizes.
    enum MemorySize {
        TotalKB = 0,
        FontsKB = 1,
        FontCount = 2,
        LayoutsKB = 3,
        LayoutCount = 4,
        ImagesKB = 5,
        ImageCount = 6
    };

    struct Memory {
        std::array<int32_t, 7> sizes{};
        // The printer's Asian font: its letter A to D (empty for none), its size in KB as a text of three
        // characters ("000" for none) and its language in parentheses ("(Japanese)"; empty for none or a letter
        // of no known language).
        QString asianLetter;
        QString asianSize = QStringLiteral("000");
        QString asianName;

        bool hasAsianFont() const { return !asianLetter.isEmpty(); }
    };

    enum class MemoryOutcome {
        Parsed,
        WrongStart,     // does not begin with "UM": worth asking once more
        LongFirstField, // "UM" with more than 6 characters before the first comma: worth asking once more
        TooFewFields,   // fewer than 8 fields
        BadField        // a size that is not a whole number, or a layouts field without "."
    };

    struct Version {
        // Part number + "," + version, as received.
        QString identification;
        QString partNumber;
        QString version;
        // A part number longer than 11 characters: worth asking once more, usable all the same.
        bool longPartNumber = false;
        // Firmware of the generation this program supports (version "6.x").
        bool currentFirmware = false;
        // 200 for the 203-dpi part numbers ("641" at characters 6 to 8), else 300.
        int16_t dpi = 300;
    };

    enum class VersionOutcome {
        Parsed,
        NoComma // nothing or no identification arrived: worth asking once more
    };

    struct Cartridge {
        enum class Status {
            NotAvailable, // begins with "NA"
            Empty,        // begins with "000"
            Report        // a status line and report lines
        };
        Status status = Status::Report;
        // For a report: the lines up to the last CR LF, at most MaxCartridgeLines of them.
        QStringList lines;
        // The report had more lines than the reader keeps.
        bool tooManyLines = false;
    };
    static constexpr int MaxCartridgeLines = 6;

    static MemoryOutcome parseMemory(const QByteArray& reply, Memory& memory);
    static VersionOutcome parseVersion(const QByteArray& reply, Version& version);
    // The same for a reply already read as text.
    static VersionOutcome parseVersion(const QString& reply, Version& version);
    static Cartridge parseCartridge(const QByteArray& reply);

    // The bytes of a zero-filled reply buffer that arrived: the fill after the last byte received is left out.
    static QByteArray arrived(const QByteArray& buffer);
    // The language of an Asian-font letter in parentheses, and its fixed size in KB; empty for another letter.
    static QString asianFontName(const QString& letter);
    static QString asianFontSize(const QString& letter);
};
