/*
 * Exercises CChrCollection, the list of characters for one font. Each character is a CPoint found
 * by its CurNumber and reached by a 1-based index, and the list sits beside the font's attributes.
 * The free tests cover order, duplicate keys, copies and Clear. The FontRecord fixture covers the
 * text record that WriteXML appends to a file and that ReadXML reads back from any QIODevice. It
 * fixes a comma decimal separator, so the byte layouts, the signed 16-bit Unicode values and the
 * error number raised by each malformed record can be checked exactly. errorOf returns the error
 * number that the wrapped call raised.
 */
#include "modeltool/fonts/CChrCollection.h"
#include "platform/base/ComError.h"
#include "platform/system/SystemLocale.h"
#include "support/ErrorCapture.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {
// Walks indexes 1..Count because GetItem is 1-based, so the list shows the stored order of the
// characters rather than any sorted order.
QList<int32_t> codesOf(const CChrCollection& def)
{
    QList<int32_t> codes;
    for (int32_t i = 1; i <= def.Count(); ++i)
        codes.append(def.GetItem(i).CurNumber());
    return codes;
}

// Sets every attribute to its own value and adds the two characters in falling code order. A
// written record then shows which field lands on which line, and that characters keep the order
// they were added in.
CChrCollection sampleFont()
{
    CChrCollection def;
    def.setDeviceFontName(QStringLiteral("a Greek"));
    def.setFontname(QStringLiteral("DejaVu <Sans>"));
    def.setFontHeight(48);
    def.setFontWidth(20);
    def.setFontStyle(3);
    def.setFontStrikeout(1);
    def.setFontUnderline(1);
    def.setFontRotation(1);
    def.setFontRange(235);
    def.setReqMemory(12.5);
    def.AddItem(3, 4, 66, 0x0392);
    def.AddItem(1, 2, 65, 0x0391);
    return def;
}

// SetUp installs a locale with ',' as decimal and '.' as group separator, so 12.5 is written as
// 12,5. TearDown removes the override so later tests see the real locale, and each test gets its
// own temporary folder.
class FontRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemLocale::Info info;
        info.decimalSeparator = QLatin1Char(',');
        info.groupSeparator = QLatin1Char('.');
        SystemLocale::setOverride(info);
        // Without a valid folder the path below would point nowhere, so the test stops here.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("set.zfs"));
    }
    void TearDown() override { SystemLocale::setOverride(std::nullopt); }

    // Feeds the bytes to ReadXML through an in-memory read-only buffer, so a malformed record can
    // be tried without writing a file.
    static void readInto(CChrCollection& def, const QByteArray& bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        def.ReadXML(buffer);
    }

    QTemporaryDir dir;
    QString path;
};
} // namespace

// Characters stay in the order of adding: after 65 is removed from 70, 65, 66, index 2 holds 66,
// and adding 65 again puts it last, giving 70, 66, 65. A new collection has no code table.
TEST(CChrCollection, CharactersKeepTheOrderOfAdding)
{
    CChrCollection def;
    EXPECT_FALSE(def.FontCodes().has_value());
    def.AddItem(0, 0, 70, 70);
    def.AddItem(0, 0, 65, 65);
    def.AddItem(0, 0, 66, 66);
    EXPECT_EQ(codesOf(def), (QList<int32_t>{70, 65, 66}));
    EXPECT_TRUE(def.FindItem(65));
    EXPECT_FALSE(def.FindItem(67));
    EXPECT_EQ(def.Count(), 3);

    def.RemoveItem(65);
    EXPECT_EQ(def.GetItem(2).CurNumber(), 66);
    EXPECT_FALSE(def.FindItem(65));
    def.AddItem(0, 0, 65, 65);
    EXPECT_EQ(codesOf(def), (QList<int32_t>{70, 66, 65}));
}

// A repeated CurNumber is refused with DuplicateKey through both AddItem and AddChar, and the
// first character keeps its X and Unicode values. Removing an absent code, or indexing 0 or past
// Count, raises its own error, and none of these failures changes the count.
TEST(CChrCollection, ErrorsLeaveTheDefinitionUnchanged)
{
    CChrCollection def;
    def.AddItem(1, 1, 65, 65);
    EXPECT_EQ(errorOf([&] { def.AddItem(2, 2, 65, 66); }), ErrorNumbers::DuplicateKey);
    CPoint p;
    p.setCurNumber(65);
    EXPECT_EQ(errorOf([&] { def.AddChar(p); }), ErrorNumbers::DuplicateKey);
    EXPECT_EQ(def.Count(), 1);
    EXPECT_EQ(def.GetItem(1).UnicodeNumber(), 65);
    EXPECT_EQ(def.GetItem(1).X(), 1);

    EXPECT_EQ(errorOf([&] { def.RemoveItem(66); }), ErrorNumbers::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { def.GetItem(0); }), ErrorNumbers::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { def.GetItem(2); }), ErrorNumbers::SubscriptOutOfRange);
    EXPECT_EQ(def.Count(), 1);
}

// AddChar keeps its own copy, so later edits to p do not reach it. The Unicode value -370, which
// is 0xFE8E - 0x10000, comes back as 0xFE8E, so a value held below zero is kept as the unsigned
// 16-bit code.
TEST(CChrCollection, CharactersAreTheDefinitionsOwn)
{
    CPoint p;
    p.setX(5);
    p.setY(6);
    p.setCurNumber(200);
    p.setUnicodeNumber(0xFE8E - 0x10000); // a code-table value held below zero
    CChrCollection def;
    def.AddChar(p);
    p.setUnicodeNumber(0x41);
    p.setX(9);
    const CPoint& kept = def.GetItem(1);
    EXPECT_EQ(kept.X(), 5);
    EXPECT_EQ(kept.Y(), 6);
    EXPECT_EQ(kept.UnicodeNumber(), 0xFE8E);

    // A copy has its own characters and its own index of them.
    CChrCollection copy = def;
    // Clearing the original must not empty the copy, and the copy must find and remove 200 through
    // its own index.
    def.Clear();
    copy.AddItem(0, 0, 65, 65);
    EXPECT_TRUE(copy.FindItem(200));
    copy.RemoveItem(200);
    EXPECT_EQ(codesOf(copy), QList<int32_t>{65});
    EXPECT_EQ(def.Count(), 0);
}

// Clear drops only the characters; names, sizes, range, memory, default width and code table stay.
// Clearing an already empty collection raises nothing.
TEST(CChrCollection, ClearRemovesOnlyTheCharacters)
{
    CChrCollection def = sampleFont();
    def.setFontCodes(QList<int32_t>{0x20, 0x21});
    def.setDefaultFontWidth(17);
    CChrCollection empty;
    empty.Clear();
    EXPECT_EQ(empty.Count(), 0);

    def.Clear();
    EXPECT_EQ(def.Count(), 0);
    EXPECT_EQ(def.DeviceFontName(), QStringLiteral("a Greek"));
    EXPECT_EQ(def.FontHeight(), 48);
    EXPECT_EQ(def.FontRange(), 235);
    EXPECT_EQ(def.ReqMemory(), 12.5);
    EXPECT_EQ(def.DefaultFontWidth(), 17);
    EXPECT_EQ(def.FontCodes(), std::optional(QList<int32_t>{0x20, 0x21}));
}

// The file already holds a count line, and WriteXML appends after it. Lines end in CR LF, the Font
// line has no closing tag and keeps the name's angle brackets, and indexes follow the adding order
// (0x392 = 914, then 0x391 = 913), each followed by a space. 12.5 appears with the locale's comma.
TEST_F(FontRecord, WritesTheRecordLineByLine)
{
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("<FontsCount>1</FontsCount>\r\n");
    existing.close();
    sampleFont().WriteXML(path);
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("<FontsCount>1</FontsCount>\r\n"
                                                   "<Font>DejaVu <Sans>\r\n"
                                                   "<DeviceFontName>a Greek</DeviceFontName>\r\n"
                                                   "<Size>48</Size>\r\n"
                                                   "<Width>20</Width>\r\n"
                                                   "<Style>3</Style>\r\n"
                                                   "<StrikeOut>1</StrikeOut>\r\n"
                                                   "<UnderLine>1</UnderLine>\r\n"
                                                   "<Rotation>1</Rotation>\r\n"
                                                   "<Range>235</Range>\r\n"
                                                   "<UnicodeIndexes>\r\n"
                                                   "914 913 </UnicodeIndexes>\r\n"
                                                   "<MapCodes>\r\n"
                                                   "66 65 </MapCodes>\r\n"
                                                   "<Required Memory>12,5</Required Memory>\r\n"
                                                   "</Font>\r\n"));
}

// Reading replaces the characters, so the 99 added beforehand is gone. DefaultFontWidth is not in
// the record and keeps 7, and positions are not written either, so X reads back as 0.
TEST_F(FontRecord, ReadsBackWhatItWrote)
{
    const CChrCollection written = sampleFont();
    written.WriteXML(path);
    CChrCollection def;
    def.AddItem(0, 0, 99, 99); // a reused object starts afresh
    def.setDefaultFontWidth(7);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    def.ReadXML(file);
    EXPECT_EQ(def.fontname(), written.fontname());
    EXPECT_EQ(def.DeviceFontName(), written.DeviceFontName());
    EXPECT_EQ(def.FontHeight(), 48);
    EXPECT_EQ(def.FontWidth(), 20);
    EXPECT_EQ(def.FontStyle(), 3);
    EXPECT_EQ(def.FontStrikeout(), 1);
    EXPECT_EQ(def.FontUnderline(), 1);
    EXPECT_EQ(def.FontRotation(), 1);
    EXPECT_EQ(def.FontRange(), 235);
    EXPECT_EQ(def.ReqMemory(), 12.5);
    EXPECT_EQ(def.DefaultFontWidth(), 7);
    EXPECT_EQ(codesOf(def), (QList<int32_t>{66, 65}));
    EXPECT_EQ(def.GetItem(1).UnicodeNumber(), 0x0392);
    EXPECT_EQ(def.GetItem(2).X(), 0);
}

TEST_F(FontRecord, WithoutCharactersTheCodeTableIsWritten)
{
    CChrCollection def;
    def.setDeviceFontName(QStringLiteral("b"));
    QList<int32_t> table;
    for (int i = 0; i < 96; ++i)
        table.append(i < 95 ? 32 + i : 0);
    // Entry 10, held below zero, is written as -370 and read back as 0xFE8E on the eleventh
    // character.
    table[10] = 0xFE8E - 0x10000;
    def.setFontCodes(table);
    def.WriteXML(path);
    const QList<QByteArray> lines = testenv::fileBytes(path).split('\n');
    EXPECT_TRUE(lines[10].startsWith("32 33 34 35 36 37 38 39 40 41 -370 43 "));
    EXPECT_TRUE(lines[10].endsWith(" 126 0 </UnicodeIndexes>\r"));
    EXPECT_TRUE(lines[12].endsWith(" 126 127 </MapCodes>\r"));

    CChrCollection back;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    back.ReadXML(file);
    EXPECT_EQ(back.Count(), 96);
    EXPECT_EQ(back.GetItem(96).CurNumber(), 127);
    EXPECT_EQ(back.GetItem(96).UnicodeNumber(), 0);
    EXPECT_EQ(back.GetItem(11).UnicodeNumber(), 0xFE8E);
    // Reading builds characters from the table but does not restore the code table itself.
    EXPECT_FALSE(back.FontCodes().has_value());
}

// Values are written as signed 16-bit numbers: 0xFE8E gives -370, 0x8000 (added as -32768) gives
// -32768, 0x7FFF stays 32767 and 0xFFFF gives -1. Reading gives back the unsigned values 0xFE8E,
// 0x8000, 0x7FFF and 0xFFFF.
TEST_F(FontRecord, ValuesFrom8000UpAreWrittenAndReadAsCodeTablesHoldThem)
{
    CChrCollection def;
    def.setDeviceFontName(QStringLiteral("a"));
    def.AddItem(0, 0, 0xA0, 0xFE8E);
    def.AddItem(0, 0, 0xA1, 0x8000 - 0x10000);
    def.AddItem(0, 0, 0xA2, 0x7FFF);
    def.AddItem(0, 0, 0xA3, 0xFFFF);
    def.WriteXML(path);
    EXPECT_EQ(testenv::fileBytes(path).split('\n')[10], "-370 -32768 32767 -1 </UnicodeIndexes>\r");

    CChrCollection back;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    back.ReadXML(file);
    ASSERT_EQ(back.Count(), 4);
    const int32_t expected[] = {0xFE8E, 0x8000, 0x7FFF, 0xFFFF};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetItem(i + 1).UnicodeNumber(), expected[i]) << i;
}

// Each refusal raises TypeMismatch before the file is made: no characters and no table, an empty
// table, or 225 entries, whose map codes would run from 32 to 256. With 224 entries the codes end
// at 32 + 223 = 255, and the record is written. A folder that does not exist gives error 75.
TEST_F(FontRecord, WriteFailuresLeaveTheFileAlone)
{
    CChrCollection def;
    EXPECT_EQ(errorOf([&] { def.WriteXML(path); }), ErrorNumbers::TypeMismatch);
    EXPECT_FALSE(QFile::exists(path));
    // A code table the reader would refuse: no character at all, or printer codes past 255.
    def.setFontCodes(QList<int32_t>{});
    EXPECT_EQ(errorOf([&] { def.WriteXML(path); }), ErrorNumbers::TypeMismatch);
    def.setFontCodes(QList<int32_t>(225, 0x41));
    EXPECT_EQ(errorOf([&] { def.WriteXML(path); }), ErrorNumbers::TypeMismatch);
    EXPECT_FALSE(QFile::exists(path));
    def.setFontCodes(QList<int32_t>(224, 0x41));
    def.WriteXML(path);
    EXPECT_TRUE(testenv::fileBytes(path).contains(" 255 </MapCodes>\r\n"));
    QFile::remove(path);
    def.AddItem(0, 0, 65, 65);
    EXPECT_EQ(errorOf([&] { def.WriteXML(dir.filePath(QStringLiteral("no/such/folder.zfs"))); }), 75);
}

// The good record reads '1,25' and, under the same comma locale, '1.25' too. Each case swaps one
// piece and expects its error: a cut or unclosed tag, an empty or non-numeric number, a value too
// big for its field, index and map lists of different length, repeated map codes or codes outside
// 32..255, Unicode values outside -32768..65535, a malformed decimal, or a missing </Font>, which
// reads past the end (62).
TEST_F(FontRecord, BadRecordsRaiseTheRuntimesErrors)
{
    const QByteArray good = "<Font>Arial\r\n<DeviceFontName>c</DeviceFontName>\r\n<Size>30</Size>\r\n"
                            "<Width>0</Width>\r\n<Style>0</Style>\r\n<StrikeOut>0</StrikeOut>\r\n"
                            "<UnderLine>0</UnderLine>\r\n<Rotation>0</Rotation>\r\n<Range>71</Range>\r\n"
                            "<UnicodeIndexes>\r\n65 66 </UnicodeIndexes>\r\n<MapCodes>\r\n65 66 </MapCodes>\r\n"
                            "<Required Memory>1,25</Required Memory>\r\n</Font>\r\n";
    CChrCollection def;
    readInto(def, good);
    EXPECT_EQ(def.ReqMemory(), 1.25);
    EXPECT_EQ(def.Count(), 2);
    // A file written where the decimal separator is "." reads here too.
    QByteArray dotted = good;
    readInto(def, dotted.replace("1,25", "1.25"));
    EXPECT_EQ(def.ReqMemory(), 1.25);

    struct Case {
        const char* from;
        const char* to;
        int error;
    };
    const Case cases[] = {
        {"<Size>30</Size>", "<Size>30", ErrorNumbers::InvalidProcedureCall},
        {"<Size>30</Size>", "<Size", ErrorNumbers::InvalidProcedureCall},
        {"<Size>30</Size>", "<Size>3x</Size>", ErrorNumbers::TypeMismatch},
        {"<Size>30</Size>", "<Size></Size>", ErrorNumbers::TypeMismatch},
        {"<Size>30</Size>", "<Size>99999999999</Size>", ErrorNumbers::Overflow},
        {"<StrikeOut>0</StrikeOut>", "<StrikeOut>256</StrikeOut>", ErrorNumbers::Overflow},
        {"65 66 </UnicodeIndexes>", "65 66 ", ErrorNumbers::InvalidProcedureCall},
        {"65 66 </MapCodes>", "65 65 </MapCodes>", ErrorNumbers::DuplicateKey},
        {"65 66 </MapCodes>", "65 </MapCodes>", ErrorNumbers::InvalidProcedureCall},
        {"65 66 </MapCodes>", "65 256 </MapCodes>", ErrorNumbers::InvalidProcedureCall},
        {"65 66 </MapCodes>", "31 66 </MapCodes>", ErrorNumbers::InvalidProcedureCall},
        {"65 66 </UnicodeIndexes>", "65 65536 </UnicodeIndexes>", ErrorNumbers::InvalidProcedureCall},
        {"65 66 </UnicodeIndexes>", "-32769 66 </UnicodeIndexes>", ErrorNumbers::InvalidProcedureCall},
        {"1,25</Required", "1.2,5</Required", ErrorNumbers::TypeMismatch},
        {"1,25</Required", "1,2,5</Required", ErrorNumbers::TypeMismatch},
        {"</Font>\r\n", "", 62},
    };
    // Each case edits a fresh copy of the good bytes, and the streamed c.to names the case that
    // failed.
    for (const Case& c : cases) {
        QByteArray bytes = good;
        bytes.replace(c.from, c.to);
        EXPECT_EQ(errorOf([&] { readInto(def, bytes); }), c.error) << c.to;
    }
}
