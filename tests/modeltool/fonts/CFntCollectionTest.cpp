/*
 * Exercises CFntCollection, an ordered set of fonts keyed by device font name without regard to
 * case, which holds its own copies of CChrCollection objects. Its file form is a FontsCount line
 * followed by one record per font. Refusals in AddItem and Item appear as boxes captured by
 * FakeMessageBox. ReadXML reports a bad file through one box of style 48, returns false and keeps
 * the set as it was, while WriteXML raises errors and leaves an existing file untouched when it
 * fails. The fixture loads a language file holding text 1030, so the unreadable-set message can be
 * matched by its text.
 */
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FontObjects.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/system/SystemLocale.h"
#include "support/ChrCollectionFields.h"
#include "support/ErrorCapture.h"
#include "support/FakeMessageBox.h"
#include "support/FileBytes.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestLanguageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <utility>

namespace {
// This is the text placed at entry 1030 of the fixture's language file. Boxes showing it mean the
// set refused the file's content, as opposed to boxes carrying a runtime error text and number.
const QString Unreadable = QStringLiteral("Unreadable set");

// Sets the decimal separator and uses the other of ',' and '.' for grouping, so writer and reader
// can follow different conventions.
void useSeparator(QChar decimal)
{
    SystemLocale::Info info;
    info.decimalSeparator = decimal;
    info.groupSeparator = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    SystemLocale::setOverride(info);
}

// Makes a font with only a device letter and a face name. It has neither characters nor a code
// table, so writing it raises TypeMismatch.
CChrCollection font(const char* letter, const char* face)
{
    return ChrCollectionFields{.deviceFontName = QString::fromLatin1(letter), .fontname = QString::fromLatin1(face)}
        .make();
}

// Letters and codes as the printer's soft-font list shows them: every field differs between the two fonts.
CFntCollection twoFonts()
{
    // Font a carries positioned characters. Font b has characters as well as a code table, and its
    // characters are what gets written (913 914 with map codes 70 71). Its face name has angle
    // brackets and trailing spaces that must survive the round trip.
    const CChrCollection a = ChrCollectionFields{.deviceFontName = "a",
                                                 .fontname = "DejaVu Sans",
                                                 .height = 30,
                                                 .strikeout = 1,
                                                 .range = 235,
                                                 .reqMemory = 16.5,
                                                 .defaultWidth = 14,
                                                 .chars = {{3, 4, 65, 65}, {5, 6, 66, 66}}}
                                 .make();
    const CChrCollection b = ChrCollectionFields{.deviceFontName = "b",
                                                 .fontname = "DejaVu <Serif>  ",
                                                 .height = 40,
                                                 .width = 12,
                                                 .style = 2,
                                                 .underline = 1,
                                                 .rotation = 1,
                                                 .range = 72,
                                                 .reqMemory = 7.125,
                                                 .codes = QList<int32_t>{0x391, 0x392},
                                                 .chars = {{0, 0, 70, 0x391}, {0, 0, 71, 0x392}}}
                                 .make();
    // Both adds succeed because the letters differ.
    CFntCollection set;
    set.AddItem(QStringLiteral("a"), a);
    set.AddItem(QStringLiteral("b"), b);
    return set;
}

// Pairs each character's CurNumber with its Unicode value in index order; these two values are
// what a file round trip keeps.
QList<QPair<int32_t, int32_t>> charsOf(const CChrCollection& f)
{
    QList<QPair<int32_t, int32_t>> result;
    for (int32_t i = 1; i <= f.Count(); ++i)
        result.append({f.GetItem(i).CurNumber(), f.GetItem(i).UnicodeNumber()});
    return result;
}

// Each test gets the application, a ',' decimal separator, the title RM3 used by every box, a
// temporary folder and a language file. boxes.shown collects the text, style and title of each box
// shown.
class CFntCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        useSeparator(QLatin1Char(','));
        Globals::AppTitle = QStringLiteral("RM3");
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("set.zfs"));
        // A language file with the one text the set shows, so that a message can be told by its text.
        const QString language = dir.filePath(QStringLiteral("VornRM3.txt"));
        // The message text is encoded to Cp1252 bytes before being placed in the language file, so
        // the loaded text equals Unreadable.
        ASSERT_TRUE(testenv::writeBytes(language, "<Texts>\n\t<English>\n\t\t<1030>\n\t\t\"" +
                                                      Cp1252::encode(Unreadable) +
                                                      "\"\n\t\t</1030>\n\t</English>\n</Texts>\n"));
        ASSERT_TRUE(testenv::loadLanguageFile(language));
    }
    void TearDown() override { SystemLocale::setOverride(std::nullopt); }

    // The folder's files other than the language file: a failed write must leave no temporary file behind.
    QStringList setFiles() const
    {
        // Hidden files are listed too, so that no leftover file escapes the check.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("VornRM3.txt"));
        return names;
    }

    RegisteredLibrary library;
    QTemporaryDir dir;
    QString path;
    FakeMessageBox boxes;
};
} // namespace

// AddItem stores a copy, so later edits to def do not reach the stored fonts: the new letter, the
// extra character, the height and item 1's Unicode value. Key lookup ignores case, so 'A' finds
// 'a'. The first stored font keeps its code table and default width.
TEST_F(CFntCollectionTest, KeepsPrivateCopiesInTheOrderOfAdding)
{
    CFntCollection set;
    CChrCollection def = font("c", "Face");
    def.setFontCodes(QList<int32_t>{32, 33});
    def.setDefaultFontWidth(9);
    def.AddItem(1, 2, 65, 65);
    // AddItem returns true on success; a refused add returns false.
    EXPECT_TRUE(set.AddItem(QStringLiteral("c"), def));
    def.setDeviceFontName(QStringLiteral("a"));
    def.AddItem(0, 0, 66, 66);
    EXPECT_TRUE(set.AddItem(QStringLiteral("a"), def));
    def.setFontHeight(99);
    def.GetItem(1).setUnicodeNumber(1);

    ASSERT_EQ(set.Count(), 2);
    EXPECT_TRUE(set.FindItem(QStringLiteral("A")));
    EXPECT_FALSE(set.FindItem(QStringLiteral("b")));
    CChrCollection* first = set.Item(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DeviceFontName(), QStringLiteral("c"));
    EXPECT_EQ(charsOf(*first), (QList<QPair<int32_t, int32_t>>{{65, 65}}));
    EXPECT_EQ(first->GetItem(1).X(), 1);
    EXPECT_EQ(first->FontCodes(), std::optional(QList<int32_t>{32, 33}));
    EXPECT_EQ(first->DefaultFontWidth(), 9);
    EXPECT_EQ(set.Item(2)->FontHeight(), 0);
    EXPECT_EQ(set.Item(2)->Count(), 2);

    // Item hands out the stored font itself.
    set.Item(2)->setReqMemory(3.5);
    // The change made through Item's pointer is seen through GetItemWithKey, which finds the
    // stored 'a' by 'A'.
    EXPECT_EQ(set.GetItemWithKey(QStringLiteral("A")).ReqMemory(), 3.5);

    // Removing index 1 moves 'a' to index 1, so index 2 is now past the end and raises
    // SubscriptOutOfRange, and a missing key raises InvalidProcedureCall. None of these shows a
    // box.
    set.RemoveItem(1);
    EXPECT_EQ(set.Item(1)->DeviceFontName(), QStringLiteral("a"));
    EXPECT_FALSE(set.FindItem(QStringLiteral("c")));
    EXPECT_EQ(errorOf([&] { set.RemoveItem(2); }), ErrorNumbers::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { set.GetItemWithKey(QStringLiteral("c")); }), ErrorNumbers::InvalidProcedureCall);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

// A second 'a', given here as 'A', is refused with one box and the first font stays. Item on 0 or
// past Count returns nullptr with a box each, the const overload included, so three boxes appear
// in order, each of style 0 with the app title.
TEST_F(CFntCollectionTest, RefusalsShowTheirBoxes)
{
    CFntCollection set = twoFonts();
    CChrCollection other = font("a", "Other");
    EXPECT_FALSE(set.AddItem(QStringLiteral("A"), other));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Item(1)->fontname(), QStringLiteral("DejaVu Sans"));
    // Index 0 is below the 1-based range.
    EXPECT_EQ(set.Item(0), nullptr);
    EXPECT_EQ(std::as_const(set).Item(3), nullptr);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Remove please selected font"));
    EXPECT_EQ(boxes.shown[0].style, 0);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RM3"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Subscript out of range   9"));
    EXPECT_EQ(boxes.shown[1].style, 0);
    EXPECT_EQ(boxes.shown[1].title, QStringLiteral("RM3"));
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Subscript out of range   9"));
}

// Font c has characters, so its indexes and map codes come from them in adding order. Font d has
// only a code table, written as 32, 0, -370 with map codes counted from 32. Face names keep their
// trailing spaces and angle brackets. Negative range and memory are written as they stand, with
// the comma separator.
TEST_F(CFntCollectionTest, WritesTheFileByteForByte)
{
    const CChrCollection c = ChrCollectionFields{.deviceFontName = "c",
                                                 .fontname = "Arial  ",
                                                 .height = 30,
                                                 .strikeout = 1,
                                                 .rotation = 1,
                                                 .range = 235,
                                                 .reqMemory = 7.125,
                                                 .chars = {{2, 3, 70, 0x391}, {0, 0, 65, 65}}}
                                 .make();
    // Without characters the code table is written, values held below zero as the characters they stand for.
    const CChrCollection d = ChrCollectionFields{.deviceFontName = "d",
                                                 .fontname = "Odd <Face>",
                                                 .height = 10,
                                                 .width = 5,
                                                 .style = 3,
                                                 .range = -1,
                                                 .reqMemory = -0.5,
                                                 .codes = QList<int32_t>{32, 0, 0xFE8E - 0x10000}}
                                 .make();
    CFntCollection set;
    set.AddItem(QStringLiteral("c"), c);
    set.AddItem(QStringLiteral("d"), d);
    // The expected output is far shorter than this 5000-byte file, so any old tail left behind
    // would fail the comparison.
    ASSERT_TRUE(testenv::writeBytes(path, QByteArray(5000, 'x'))); // a longer old file leaves nothing behind
    set.WriteXML(path);
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("<FontsCount>2</FontsCount>\r\n"
                                                   "<Font>Arial  \r\n"
                                                   "<DeviceFontName>c</DeviceFontName>\r\n"
                                                   "<Size>30</Size>\r\n"
                                                   "<Width>0</Width>\r\n"
                                                   "<Style>0</Style>\r\n"
                                                   "<StrikeOut>1</StrikeOut>\r\n"
                                                   "<UnderLine>0</UnderLine>\r\n"
                                                   "<Rotation>1</Rotation>\r\n"
                                                   "<Range>235</Range>\r\n"
                                                   "<UnicodeIndexes>\r\n"
                                                   "913 65 </UnicodeIndexes>\r\n"
                                                   "<MapCodes>\r\n"
                                                   "70 65 </MapCodes>\r\n"
                                                   "<Required Memory>7,125</Required Memory>\r\n"
                                                   "</Font>\r\n"
                                                   "<Font>Odd <Face>\r\n"
                                                   "<DeviceFontName>d</DeviceFontName>\r\n"
                                                   "<Size>10</Size>\r\n"
                                                   "<Width>5</Width>\r\n"
                                                   "<Style>3</Style>\r\n"
                                                   "<StrikeOut>0</StrikeOut>\r\n"
                                                   "<UnderLine>0</UnderLine>\r\n"
                                                   "<Rotation>0</Rotation>\r\n"
                                                   "<Range>-1</Range>\r\n"
                                                   "<UnicodeIndexes>\r\n"
                                                   "32 0 -370 </UnicodeIndexes>\r\n"
                                                   "<MapCodes>\r\n"
                                                   "32 33 34 </MapCodes>\r\n"
                                                   "<Required Memory>-0,5</Required Memory>\r\n"
                                                   "</Font>\r\n"));
    // Only the target file remains, so the write left no other file in the folder.
    EXPECT_EQ(setFiles(), QStringList{QStringLiteral("set.zfs")});

    // An empty set writes just the count line.
    CFntCollection().WriteXML(path);
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("<FontsCount>0</FontsCount>\r\n"));
}

// Writes under one separator and reads under another, trying ',' then '.', '.' then ',', and the
// same on both sides. Positions, code tables and default widths are not in the file, so they read
// back as 0, unset and 0.
TEST_F(CFntCollectionTest, ReadsBackWhatItWroteInEitherLocale)
{
    const CFntCollection written = twoFonts();
    for (const auto& [writer, reader] : {std::pair{',', '.'}, std::pair{'.', ','}, std::pair{',', ','}}) {
        useSeparator(QLatin1Char(writer));
        written.WriteXML(path);
        useSeparator(QLatin1Char(reader));
        CFntCollection set;
        // The set holds an old font z, which a successful read replaces.
        set.AddItem(QStringLiteral("z"), font("z", "Old"));
        // The streamed separators name the failing pair.
        ASSERT_TRUE(set.ReadXML(path)) << writer << reader;
        ASSERT_EQ(set.Count(), 2);
        for (int32_t i = 1; i <= 2; ++i) {
            const CChrCollection& w = *written.Item(i);
            const CChrCollection& r = *set.Item(i);
            EXPECT_EQ(r.DeviceFontName(), w.DeviceFontName());
            EXPECT_TRUE(set.FindItem(w.DeviceFontName()));
            EXPECT_EQ(r.fontname(), w.fontname());
            EXPECT_EQ(r.FontHeight(), w.FontHeight());
            EXPECT_EQ(r.FontWidth(), w.FontWidth());
            EXPECT_EQ(r.FontStyle(), w.FontStyle());
            EXPECT_EQ(r.FontStrikeout(), w.FontStrikeout());
            EXPECT_EQ(r.FontUnderline(), w.FontUnderline());
            EXPECT_EQ(r.FontRotation(), w.FontRotation());
            EXPECT_EQ(r.FontRange(), w.FontRange());
            EXPECT_EQ(r.ReqMemory(), w.ReqMemory());
            EXPECT_EQ(charsOf(r), charsOf(w));
            // Not kept in the file.
            EXPECT_EQ(r.GetItem(1).X(), 0);
            EXPECT_EQ(r.GetItem(1).Y(), 0);
            EXPECT_FALSE(r.FontCodes().has_value());
            EXPECT_EQ(r.DefaultFontWidth(), 0);
        }
        // After the read only the file's fonts remain.
        EXPECT_FALSE(set.FindItem(QStringLiteral("z")));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A table of 32..126 followed by 0 reads back as 96 characters with map codes 32..127; the last is
// mapped to Unicode 0.
TEST_F(CFntCollectionTest, FontsWithoutCharactersReadBackAsTheirCodeTable)
{
    CChrCollection def = font("q", "DejaVu Sans");
    QList<int32_t> table;
    for (int i = 0; i < 96; ++i)
        table.append(i < 95 ? 32 + i : 0);
    def.setFontCodes(table);
    CFntCollection set;
    set.AddItem(QStringLiteral("q"), def);
    set.WriteXML(path);
    ASSERT_TRUE(set.ReadXML(path));
    const CChrCollection& back = *set.Item(1);
    ASSERT_EQ(back.Count(), 96);
    EXPECT_EQ(back.GetItem(1).CurNumber(), 32);
    EXPECT_EQ(back.GetItem(96).CurNumber(), 127);
    EXPECT_EQ(back.GetItem(96).UnicodeNumber(), 0);
}

// 0xFE8E is written as -370 (0xFE8E - 0x10000) and read back as 0xFE8E, with no box.
TEST_F(CFntCollectionTest, ArabicPresentationFormsHeldBelowZeroAreRead)
{
    CChrCollection def = font("k", "DejaVu Sans");
    def.AddItem(0, 0, 0xA0, 0xFE8E);
    CFntCollection set;
    set.AddItem(QStringLiteral("k"), def);
    set.WriteXML(path);
    ASSERT_TRUE(testenv::fileBytes(path).contains("\r\n-370 </UnicodeIndexes>"));
    CFntCollection back;
    ASSERT_TRUE(back.ReadXML(path));
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(1)->GetItem(1).UnicodeNumber(), 0xFE8E);
}

// A count of 1, with spaces around it, is accepted even though two records follow, and only font a
// is read.
TEST_F(CFntCollectionTest, ACountBelowTheRecordsReadsThatMany)
{
    twoFonts().WriteXML(path);
    QByteArray bytes = testenv::fileBytes(path);
    bytes.replace("<FontsCount>2<", "<FontsCount> 1 <");
    ASSERT_TRUE(testenv::writeBytes(path, bytes));
    CFntCollection set;
    ASSERT_TRUE(set.ReadXML(path));
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Item(1)->DeviceFontName(), QStringLiteral("a"));
}

// Each case edits one spot of a good two-font file and expects a false return with one style-48
// box. Running off the end gives 'Input past end of file', a non-number gives 'Type mismatch' and
// a repeated map code gives the duplicate-key text. The other cases give Unreadable: count -1 or
// 27, size 2049 or negative, width 5000 or -1, style 4 or -1, rotation or underline 2, a letter
// repeated in any case, a device name that is not one letter, index and map lists of different
// lengths or both empty, and negative memory.
TEST_F(CFntCollectionTest, BadFilesAreRefusedWholeAndTheSetKept)
{
    twoFonts().WriteXML(path);
    const QByteArray good = testenv::fileBytes(path);
    const QString eof = QStringLiteral("Input past end of file   62");
    struct Case {
        const char* from;
        const char* to;
        QString message;
    };
    const Case cases[] = {
        {"<FontsCount>2<", "<FontsCount>3<", eof},
        {"<FontsCount>2</FontsCount>", "<FontsCount>2", Unreadable},
        {"<FontsCount>2<", "<FontsCount>-1<", Unreadable},
        {"<FontsCount>2<", "<FontsCount>27<", Unreadable},
        {"<FontsCount>2<", "<FontsCount>99999999999999999999<", Unreadable},
        {"<FontsCount>2<", "<FontsCount>two<", QStringLiteral("Type mismatch   13")},
        {"<Size>30</Size>", "<Size>30", Unreadable},
        {"<Size>30</Size>", "<Size>3x</Size>", QStringLiteral("Type mismatch   13")},
        {"<Size>30</Size>", "<Size>2049</Size>", Unreadable},
        {"<Size>30</Size>", "<Size>-30</Size>", Unreadable},
        {"<Width>12</Width>", "<Width>5000</Width>", Unreadable},
        {"<Width>12</Width>", "<Width>-1</Width>", Unreadable},
        {"<Style>2</Style>", "<Style>4</Style>", Unreadable},
        {"<Style>2</Style>", "<Style>-1</Style>", Unreadable},
        {"<Rotation>1</Rotation>", "<Rotation>2</Rotation>", Unreadable},
        {"<UnderLine>1</UnderLine>", "<UnderLine>2</UnderLine>", Unreadable},
        {"<DeviceFontName>b<", "<DeviceFontName>a<", Unreadable},
        {"<DeviceFontName>b<", "<DeviceFontName>A<", Unreadable},
        {"<DeviceFontName>b<", "<DeviceFontName>1<", Unreadable},
        {"<DeviceFontName>b<", "<DeviceFontName><", Unreadable},
        {"<DeviceFontName>b<", "<DeviceFontName>bc<", Unreadable},
        {"913 914 </Unicode", "913 </Unicode", Unreadable},
        {"913 914 </Unicode", "913 914 915 </Unicode", Unreadable},
        {"913 914 </Unicode", "</Unicode", Unreadable},
        {"913 914 </UnicodeIndexes>\r\n<MapCodes>\r\n70 71 </MapCodes>",
         "</UnicodeIndexes>\r\n<MapCodes>\r\n</MapCodes>", Unreadable},
        {"913 914 </Unicode", "913 65536 </Unicode", Unreadable},
        {"913 914 </Unicode", "913 -32769 </Unicode", Unreadable},
        {"70 71 </MapCodes>", "70 31 </MapCodes>", Unreadable},
        {"70 71 </MapCodes>", "70 256 </MapCodes>", Unreadable},
        {"70 71 </MapCodes>", "70 70 </MapCodes>",
         QStringLiteral("This key is already associated with an element of this collection   457")},
        {"7,125</Required", "-7,125</Required", Unreadable},
        {"7,125</Required", "7.1,25</Required", QStringLiteral("Type mismatch   13")},
        {"7,125</Required Memory>", "7,125", Unreadable},
        {"</Font>\r\n<Font>DejaVu <Serif>  \r\n", "</Font>\r\n", Unreadable},
        {"<Range>72</Range>\r\n<UnicodeIndexes>\r\n913 914 </UnicodeIndexes>\r\n<MapCodes>\r\n70 71 </MapCodes>\r\n"
         "<Required Memory>7,125</Required Memory>\r\n</Font>\r\n",
         "<Range>72</Range>\r\n", eof},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        // replace changes every occurrence, so the pattern must match once for each case to edit
        // exactly one spot.
        ASSERT_EQ(bytes.count(c.from), 1) << c.from;
        bytes.replace(c.from, c.to);
        ASSERT_TRUE(testenv::writeBytes(path, bytes));
        CFntCollection set;
        set.AddItem(QStringLiteral("z"), font("z", "Old"));
        boxes.shown.clear();
        // Font z must outlive every failed read, which shows the set is kept whole.
        EXPECT_FALSE(set.ReadXML(path)) << c.to;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.to;
        EXPECT_EQ(boxes.shown[0].text, c.message) << c.to;
        EXPECT_EQ(boxes.shown[0].style, 48) << c.to;
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RM3"));
        ASSERT_EQ(set.Count(), 1) << c.to;
        EXPECT_EQ(set.Item(1)->fontname(), QStringLiteral("Old"));
    }

    // An empty file reads past the end. A good file padded with MaxFileSize spaces exceeds the
    // allowed size and is refused as unreadable.
    const std::pair<QByteArray, QString> files[] = {
        {QByteArray(), eof},
        {good + QByteArray(CFntCollection::MaxFileSize, ' '), Unreadable},
    };
    for (const auto& [bytes, message] : files) {
        ASSERT_TRUE(testenv::writeBytes(path, bytes));
        boxes.shown.clear();
        // The program-wide set refuses these files the same way.
        EXPECT_FALSE(MyCommon::CurFontSet().ReadXML(path));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, message);
    }
    boxes.shown.clear();
    // A missing file gives the runtime's file-not-found text.
    EXPECT_FALSE(MyCommon::CurFontSet().ReadXML(dir.filePath(QStringLiteral("missing.zfs"))));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("File not found   53"));
}

// A failed write must keep the old file and leave no other file behind. The first failure comes
// from font e, which has neither characters nor a code table and follows two fonts that could be
// written.
TEST_F(CFntCollectionTest, AFailedWriteKeepsTheOldFile)
{
    const QByteArray old = "<FontsCount>0</FontsCount>\r\n";
    ASSERT_TRUE(testenv::writeBytes(path, old));

    // A font with neither characters nor a code table, after one that could be written.
    CFntCollection set = twoFonts();
    set.AddItem(QStringLiteral("e"), font("e", "Empty"));
    EXPECT_EQ(errorOf([&] { set.WriteXML(path); }), ErrorNumbers::TypeMismatch);
    EXPECT_EQ(testenv::fileBytes(path), old);
    EXPECT_EQ(setFiles(), QStringList{QStringLiteral("set.zfs")});

    // A full disk: the process may not write past 1 KB into any file.
    set.RemoveItem(3);
    CChrCollection big = font("f", "Big");
    for (int32_t code = 32; code < 256; ++code)
        big.AddItem(0, 0, code, 0x400 + code);
    set.AddItem(QStringLiteral("f"), big);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process. The soft RLIMIT_FSIZE drops to 1024 bytes while the hard limit is kept. Both are
    // restored right after the write, so later writes are unaffected.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1024, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const int error = errorOf([&] { set.WriteXML(path); });
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    // A write that runs out of room raises 75, like the missing folder below.
    EXPECT_EQ(error, 75);
    EXPECT_EQ(testenv::fileBytes(path), old);
    EXPECT_EQ(setFiles(), QStringList{QStringLiteral("set.zfs")});

    // A folder that is not there.
    EXPECT_EQ(errorOf([&] { set.WriteXML(dir.filePath(QStringLiteral("none/set.zfs"))); }), 75);
    // The same set writes once there is room.
    set.WriteXML(path);
    EXPECT_TRUE(testenv::fileBytes(path).startsWith("<FontsCount>3</FontsCount>\r\n"));
}

// CurFontSet makes the set on first call and returns the same object afterwards. ReleaseCurFontSet
// discards it, so the next call yields a new, empty set.
TEST_F(CFntCollectionTest, TheProgramWideSetIsMadeOnFirstUse)
{
    CFntCollection& set = MyCommon::CurFontSet();
    EXPECT_EQ(&set, &MyCommon::CurFontSet());
    set.AddItem(QStringLiteral("a"), font("a", "Face"));
    MyCommon::ReleaseCurFontSet();
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 0);
}
