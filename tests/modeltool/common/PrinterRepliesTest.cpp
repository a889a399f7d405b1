/*
 * Checks the parsers for the printer's memory, version and cartridge replies, and arrived(), which
 * removes the zero fill after a reply in a fixed-size buffer. parseMemory fills a Memory and
 * returns an outcome: on success it holds seven sizes and an optional Asian font, and on every
 * refusal no Asian font remains. parseVersion accepts both bytes and text, and parseCartridge
 * returns a status, up to six lines and an overflow flag.
 */
#include "modeltool/common/PrinterReplies.h"

#include <gtest/gtest.h>

namespace {

using Outcome = PrinterReplies::MemoryOutcome;

// Appends length minus the reply's size zero bytes, so length is the size of the whole buffer the
// reply arrived in.
QByteArray withFill(QByteArray reply, qsizetype length)
{
    reply.append(QByteArray(length - reply.size(), '\0'));
    return reply;
}

} // namespace

TEST(PrinterRepliesTest, MemoryRepliesGiveSizesAndTheAsianFont)
{
    struct Case {
        const char* reply;
        std::array<int32_t, 7> sizes; // total, fonts KB, fonts, layouts KB, layouts, images KB, images
        const char* letter;
        const char* size;
        const char* name;
    };
    // In the first row, "12.3" splits into layouts KB 12 and layouts 3, "40,2" gives the images,
    // and "100,4 x" gives the fonts, with the text after the space ignored. A ninth field names
    // the Asian font: C12 expects size 805, the bare D expects 622, and E12 keeps 12 with no name.
    // The last row shows that spaces around fields and negative numbers are accepted.
    const Case cases[] = {
        {"UM,2048KB,12.3,40,2,100,4 x,0", {2048, 100, 4, 12, 3, 40, 2}, "", "000", ""},
        {"UM,2048KB,12.3,40,2,100,4 x,0,A968", {2048, 100, 4, 12, 3, 40, 2}, "A", "968",
         "(Chinese Traditional)"},
        {"UM,2048KB,12.3,40,2,100,4 x,0,C12", {2048, 100, 4, 12, 3, 40, 2}, "C", "805", "(Japanese)"},
        {"UM,250KB,0.0,0,0,0,0,0,D", {250, 0, 0, 0, 0, 0, 0}, "D", "622", "(Korean)"},
        {"UM,250KB,0.0,0,0,0,0,0,E12", {250, 0, 0, 0, 0, 0, 0}, "E", "12", ""},
        // Ten fields: no Asian font.
        {"UM,250KB,0.0,0,0,0,0,0,B123,x", {250, 0, 0, 0, 0, 0, 0}, "", "000", ""},
        {"UM,3250KB, 7.1 ,1234,5,-3,12,0", {3250, -3, 12, 7, 1, 1234, 5}, "", "000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        PrinterReplies::Memory memory;
        ASSERT_EQ(PrinterReplies::parseMemory(QByteArray(c.reply), memory), Outcome::Parsed);
        EXPECT_EQ(memory.sizes, c.sizes);
        EXPECT_EQ(memory.asianLetter, QString::fromLatin1(c.letter));
        EXPECT_EQ(memory.asianSize, QString::fromLatin1(c.size));
        EXPECT_EQ(memory.asianName, QString::fromLatin1(c.name));
    }

    // A wrong prefix and an empty reply both count as WrongStart; seven fields are too few; and a
    // first field longer than "UM" is refused as a whole.
    const std::pair<const char*, Outcome> refused[] = {
        {"XM,2048KB,12.3,40,2,100,4,0", Outcome::WrongStart},
        {"", Outcome::WrongStart},
        {"UM,2048KB,12.3,40,2,100,4", Outcome::TooFewFields},
        {"UMEMORY,2048KB,12.3,40,2,100,4,0", Outcome::LongFirstField},
        {"UM,2048KB,12,40,2,100,4,0", Outcome::BadField}, // layouts without "."
        {"UM,K,12.3,40,2,100,4,0", Outcome::BadField},
        {"UM,20x8KB,12.3,40,2,100,4,0", Outcome::BadField},
        {"UM,2048KB,12.3,40,2,,4,0", Outcome::BadField},
        {"UM,99999999999KB,12.3,40,2,100,4,0", Outcome::BadField},
    };
    for (const auto& [reply, outcome] : refused) {
        SCOPED_TRACE(reply);
        PrinterReplies::Memory memory;
        // The letter is preset so that the check below shows each refusal resets the Memory, not
        // just leaves it untouched.
        memory.asianLetter = QStringLiteral("A");
        EXPECT_EQ(PrinterReplies::parseMemory(QByteArray(reply), memory), outcome);
        EXPECT_FALSE(memory.hasAsianFont()); // nothing of an earlier reply is left
    }
}

TEST(PrinterRepliesTest, OnlyTheBytesThatArrivedAreTheReply)
{
    // The zero fill after C12 is not part of the reply, so its size text is the one of a reply that fills the
    // buffer exactly.
    const QByteArray filled = withFill("UM,2048KB,12.3,40,2,100,4 x,0,C12", 41);
    ASSERT_EQ(PrinterReplies::arrived(filled), QByteArray("UM,2048KB,12.3,40,2,100,4 x,0,C12"));
    PrinterReplies::Memory memory;
    ASSERT_EQ(PrinterReplies::parseMemory(PrinterReplies::arrived(filled), memory), Outcome::Parsed);
    EXPECT_EQ(memory.asianSize, QStringLiteral("805"));
    // A buffer that holds only zeros means nothing arrived.
    EXPECT_EQ(PrinterReplies::arrived(QByteArray(28, '\0')), QByteArray());
    // Only the trailing zero is removed; a zero byte inside the reply stays part of it.
    EXPECT_EQ(PrinterReplies::arrived(QByteArray("a\0b\0", 4)), QByteArray("a\0b", 3));
}

TEST(PrinterRepliesTest, VersionRepliesGiveIdentificationGenerationAndResolution)
{
    struct Case {
        const char* reply;
        const char* identification;
        bool current;
        int dpi;
        bool longPart;
    };
    // The identification runs up to the second comma. 318641 maps to 200 dpi, while 318642 and the
    // bare "," map to 300. A 6.x version counts as current firmware, and only the twelve-character
    // part number is flagged long.
    const Case cases[] = {
        {"5-318641-01,6.20", "5-318641-01,6.20", true, 200, false},
        {"5-318642-01,6.20\r\n", "5-318642-01,6.20\r\n", true, 300, false},
        {"5-318641-01,5.10", "5-318641-01,5.10", false, 200, false},
        {"5-318641-01X,6.1,extra", "5-318641-01X,6.1", true, 200, true},
        {",", ",", false, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        PrinterReplies::Version version;
        ASSERT_EQ(PrinterReplies::parseVersion(QByteArray(c.reply), version), PrinterReplies::VersionOutcome::Parsed);
        EXPECT_EQ(version.identification, QString::fromLatin1(c.identification));
        EXPECT_EQ(version.currentFirmware, c.current);
        EXPECT_EQ(version.dpi, c.dpi);
        EXPECT_EQ(version.longPartNumber, c.longPart);
    }
    PrinterReplies::Version version;
    EXPECT_EQ(PrinterReplies::parseVersion(QByteArray("5-318641-01 6.20"), version),
              PrinterReplies::VersionOutcome::NoComma);
    // An empty reply has no comma, so it gets NoComma rather than a parse of empty parts.
    EXPECT_EQ(PrinterReplies::parseVersion(QByteArray(), version), PrinterReplies::VersionOutcome::NoComma);

    // A reply already read as text.
    ASSERT_EQ(PrinterReplies::parseVersion(QStringLiteral("617-204-10é,V2.1\r\n"), version),
              PrinterReplies::VersionOutcome::Parsed);
    // The text overload keeps a non-Latin-1 character in the part number, and the version keeps
    // its CRLF.
    EXPECT_EQ(version.partNumber, QStringLiteral("617-204-10é"));
    EXPECT_EQ(version.version, QStringLiteral("V2.1\r\n"));
    EXPECT_FALSE(version.longPartNumber);
    EXPECT_EQ(PrinterReplies::parseVersion(QStringLiteral("617-204-10"), version),
              PrinterReplies::VersionOutcome::NoComma);
}

TEST(PrinterRepliesTest, CartridgeRepliesGiveStatusAndReportLines)
{
    using Status = PrinterReplies::Cartridge::Status;
    // Only the exact replies "NA" and "000" choose a status; any other first line makes a report.
    EXPECT_EQ(PrinterReplies::parseCartridge("NA\r\n").status, Status::NotAvailable);
    EXPECT_EQ(PrinterReplies::parseCartridge("000\r\n").status, Status::Empty);
    // Exact comparisons: lower-case "na" is a report.
    EXPECT_EQ(PrinterReplies::parseCartridge("na\r\n").status, Status::Report);

    // The 126-byte buffer's zero fill adds no lines: the report is the three CRLF-ended lines,
    // with the status line "001" first.
    const auto report = PrinterReplies::parseCartridge(withFill("001\r\nFlash 1024K\r\nFree 512K\r\n", 126));
    EXPECT_EQ(report.status, Status::Report);
    EXPECT_EQ(report.lines, QStringList({"001", "Flash 1024K", "Free 512K"}));
    EXPECT_FALSE(report.tooManyLines);

    // What follows the last line end is dropped; more than six lines are cut and flagged.
    const auto tail = PrinterReplies::parseCartridge("001\r\nrest");
    EXPECT_EQ(tail.lines, QStringList({"001"}));
    // Seven lines end in CRLF, so the seventh is dropped and tooManyLines is set.
    const auto many = PrinterReplies::parseCartridge("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    EXPECT_EQ(many.lines, QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(many.tooManyLines);
}
