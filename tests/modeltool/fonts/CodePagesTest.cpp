/*
 * Checks the built-in code page tables in CodePages. The tests cover the list of pages, the stored
 * text format, agreement with glibc's iconv converters, the special Greek 851 table and the error
 * for an unknown page. They also check that LoadCodeTable fills a table and a CChrCollection in
 * full or ASCII form, stores high characters below zero, and leaves both untouched on bad text.
 * iconvCharacter converts one byte of one page to UTF-16LE as the reference; the code list packs a
 * printer code and a character into one entry.
 */
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "platform/base/ComError.h"
#include "support/ErrorCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <iconv.h>
#include <optional>

namespace {
// The character glibc's converter gives for one byte of a code page, or nothing where the page has none.
std::optional<char16_t> iconvCharacter(int codePage, unsigned char byte)
{
    // glibc names these converters CP followed by the page number.
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    // A missing converter is reported as a test failure, and the byte is then treated as having no
    // character.
    if (cd == reinterpret_cast<iconv_t>(-1))
        ADD_FAILURE() << "iconv lacks " << name;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    // Sixteen bytes leave room for converters that emit more than one character; such output is
    // rejected below.
    char out[16] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Some converters hold a base character back for combining marks until flushed.
    const bool ok =
        r != static_cast<size_t>(-1) && iconv(cd, nullptr, nullptr, &outp, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    const size_t produced = sizeof out - outLeft;
    // Only exactly two bytes, one UTF-16 unit, count as a single character; errors, empty output
    // and longer output give nothing.
    if (!ok || produced != 2)
        return std::nullopt;
    // Little-endian: the first byte is the low half, so bytes 0x41 0x00 give 0x0041.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

} // namespace

TEST(CodePages, EveryTableHasTheStoredFormat)
{
    const QList<int32_t> expected = {437, 737, 850, 851, 852,  855,  857,  860,  861,  862, 863,
                                     864, 865, 866, 869, 1250, 1251, 1253, 1254, 1255, 1256};
    EXPECT_EQ(CodePages::numbers(), expected);
    // 224 entries of four hex digits with single spaces between them make 224 x 4 + 223 = 1119
    // characters.
    static const QRegularExpression format(QStringLiteral("^[0-9A-F]{4}( [0-9A-F]{4}){223}$"));
    for (int32_t page : expected) {
        const QString text = CodePages::text(page);
        EXPECT_EQ(text.size(), 1119) << page;
        EXPECT_TRUE(format.match(text).hasMatch()) << page;
        // Entry 95 starts at character 95 x 5 = 475, because each entry takes five characters with
        // its space.
        EXPECT_EQ(text.mid(95 * 5, 4), QStringLiteral("0000")) << page << ": printer code 127";
    }
}

TEST(CodePages, StandardTablesMatchTheSystemConverter)
{
    for (int32_t page : CodePages::numbers()) {
        // Page 851 has its own test below, since it follows the printer's table and not the
        // converter.
        if (page == 851)
            continue;
        const QList<int32_t> table = CodePages::values(CodePages::text(page));
        // Printer codes 32 to 255 map to table indexes 0 to 223.
        for (int code = 32; code <= 255; ++code) {
            std::optional<char16_t> c = iconvCharacter(page, static_cast<unsigned char>(code));
            int32_t expected = c ? *c : 0;
            // Places where the stored table differs from iconv: code 127 on every page and two
            // single codes are empty, and one code has a fixed value.
            if (code == 127 || (page == 864 && code == 240) || (page == 1256 && code == 159))
                expected = 0;
            if (page == 1256 && code == 154)
                expected = 0x06BA;
            // The table may hold characters below zero, so only the low 16 bits are compared.
            EXPECT_EQ(table[code - 32] & 0xFFFF, expected) << "page " << page << " printer code " << code;
        }
    }
}

TEST(CodePages, Greek851IsThePrintersTableWithAsciiLettersKept)
{
    // The printer's table, rows 20-2F to F0-FF; its 0000 at 2A, 3A, 4A, 5A, 6A and 7A are the ASCII characters.
    const char* rows[] = {
        "0020 0021 0022 0023 0024 0025 0026 0027 0028 0029 0000 002B 002C 002D 002E 002F",
        "0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 0000 003B 003C 003D 003E 003F",
        "0040 0041 0042 0043 0044 0045 0046 0047 0048 0049 0000 004B 004C 004D 004E 004F",
        "0050 0051 0052 0053 0054 0055 0056 0057 0058 0059 0000 005B 005C 005D 005E 005F",
        "0060 0061 0062 0063 0064 0065 0066 0067 0068 0069 0000 006B 006C 006D 006E 006F",
        "0070 0071 0072 0073 0074 0075 0076 0077 0078 0079 0000 007B 007C 007D 007E 0000",
        "00C7 00FC 00E9 00E2 00E4 00E0 0386 00E7 00EA 00EB 00E8 00EF 00EE 0388 00C4 0389",
        "038A 0000 038C 00F4 00F6 038E 00FB 00F9 038F 00D6 00DC 03AC 00A3 03AD 03AE 03AF",
        "03CA 0390 03CC 03CD 0391 0392 0393 0394 0395 0396 0397 00BD 0398 0399 00AB 00BB",
        "2591 2592 2593 2502 2524 039A 039B 039C 039D 2563 2551 2557 255D 039E 039F 2510",
        "2514 2534 252C 251C 2500 253C 03A0 03A1 255A 2554 2569 2566 2560 2550 256C 03A3",
        "03A4 03A5 03A6 03A7 03A8 03A9 03B1 03B2 03B3 2518 250C 2588 2584 03B4 03B5 2580",
        "03B6 03B7 03B8 03B9 03BA 03BB 03BC 03BD 03BE 03BF 03C0 03C1 03C3 03C2 03C4 0384",
        "00AD 00B1 03C5 03C6 03C7 00A7 03C8 0385 00B0 00A8 03C9 03CB 03B0 03CE 25A0 00A0",
    };
    QString given;
    for (const char* row : rows)
        given += (given.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1String(row);
    // The printer's rows are parsed into the expected table, and then the six ASCII characters
    // replace the printer's empty entries.
    QList<int32_t> expected = CodePages::values(given);
    for (int code : {0x2A, 0x3A, 0x4A, 0x5A, 0x6A, 0x7A})
        expected[code - 32] = code;
    EXPECT_EQ(CodePages::values(CodePages::text(851)), expected);
}

TEST(CodePages, UnknownPageIsAMissingResource)
{
    EXPECT_FALSE(CodePages::contains(1252));
    // errorOf runs the call and returns the error number it raised.
    EXPECT_EQ(errorOf([] { CodePages::text(1252); }), ErrorNumbers::ResourceNotFound);
}

TEST(LoadCodeTable, FullAndAsciiForms)
{
    QList<int32_t> codeTable;
    CChrCollection def;
    // False asks for the full 224-entry form; true asks for the 96-entry ASCII form.
    LoadCodeTable(false, CodePages::text(437), codeTable, def);
    ASSERT_EQ(codeTable.size(), 224);
    EXPECT_EQ(codeTable[0], 0x20);
    // Index 95 is printer code 127, which every table leaves empty.
    EXPECT_EQ(codeTable[95], 0);
    EXPECT_EQ(codeTable[223], 0xA0);
    // The definition receives the same table as the output list.
    EXPECT_EQ(def.FontCodes(), std::optional(codeTable));

    LoadCodeTable(true, CodePages::text(CodePages::AsciiCodePage), codeTable, def);
    ASSERT_EQ(codeTable.size(), 96);
    EXPECT_EQ(codeTable[94], 0x7E);
    EXPECT_EQ(codeTable[95], 0);
    EXPECT_EQ(def.FontCodes()->size(), 96);

    // The definition holds its own copy.
    codeTable[0] = 0x41;
    EXPECT_EQ(def.FontCodes()->at(0), 0x20);
}

TEST(LoadCodeTable, ArabicPresentationFormsAreHeldBelowZero)
{
    QList<int32_t> codeTable;
    CChrCollection def;
    LoadCodeTable(false, CodePages::text(864), codeTable, def);
    // Printer code 0xF0 would be U+FE7D but is left out; 0xA8 is U+FE8E.
    EXPECT_EQ(codeTable[0xA8 - 32], 0xFE8E - 0x10000);
    EXPECT_EQ(codeTable[0xF0 - 32], 0);
    int below = 0;
    for (int32_t v : codeTable) {
        // Counts the entries stored below zero; none may go below -0x8000, so every entry fits in
        // a signed 16-bit value.
        below += v < 0;
        EXPECT_GE(v, -0x8000);
    }
    EXPECT_GT(below, 0);

    // Entries take only the low 16 bits, so the printer code is not smeared by the sign.
    const int32_t entry = CodePages::characterEntry(codeTable[0xA8 - 32], 0xA8);
    // The printer code sits above the character: 0xA8 << 16 | 0xFE8E = 0x00A8FE8E.
    EXPECT_EQ(entry, 0x00A8FE8E);
    EXPECT_EQ(CodePages::entryCharacter(entry), u'\xFE8E');
    EXPECT_EQ(CodePages::entryPrinterCode(entry), 0xA8);
}

TEST(LoadCodeTable, BadTextKeepsThePreviousTable)
{
    QList<int32_t> codeTable;
    CChrCollection def;
    LoadCodeTable(false, CodePages::text(437), codeTable, def);
    const QList<int32_t> before = codeTable;
    QString broken = CodePages::text(866);
    // Index 5 x 100 + 2 is the third digit of entry 100; G is not a hex digit, so the load fails
    // with a type mismatch.
    broken[5 * 100 + 2] = QLatin1Char('G');
    EXPECT_EQ(errorOf([&] { LoadCodeTable(false, broken, codeTable, def); }), ErrorNumbers::TypeMismatch);
    // 500 characters hold only 100 entries, too few for the full form.
    EXPECT_EQ(errorOf([&] { LoadCodeTable(false, CodePages::text(866).left(500), codeTable, def); }),
              ErrorNumbers::SubscriptOutOfRange);
    // After both failures, the list and the definition still hold the 437 table.
    EXPECT_EQ(codeTable, before);
    EXPECT_EQ(def.FontCodes(), std::optional(before));
    // The short text still serves the ASCII form.
    LoadCodeTable(true, CodePages::text(866).left(96 * 5 - 1), codeTable, def);
    EXPECT_EQ(codeTable.size(), 96);
}

TEST(CodePages, CodeListHoldsEveryDefinedCharacterWithItsPrinterCode)
{
    const QList<int32_t> list = CodePages::codeList(CodePages::text(1253));
    const QList<int32_t> table = CodePages::values(CodePages::text(1253));
    int defined = 0;
    for (int32_t v : table)
        defined += v != 0;
    ASSERT_EQ(list.size(), defined);
    // Starts at 31, so the first entry, code 32 or above, passes; each printer code after it must
    // be strictly larger, which keeps the list ascending and free of duplicates.
    int32_t lastCode = 31;
    for (int32_t entry : list) {
        const int32_t code = CodePages::entryPrinterCode(entry);
        // The top byte of each entry stays zero.
        EXPECT_EQ(entry >> 24, 0);
        EXPECT_GT(code, lastCode);
        EXPECT_EQ(CodePages::entryCharacter(entry), table[code - 32] & 0xFFFF);
        lastCode = code;
    }
}
