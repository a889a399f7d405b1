/*
 * Tests Inifile, which keeps sections and keys in memory and reads and writes them as files in a
 * temporary folder. ReadIniFile merges a file into the model, matching names in any case and
 * keeping the model's spelling. WriteIniFile replaces the file whole with the sections that hold
 * keys. Failures are raised as numbered errors, which raisedBy catches. The fixture's modelOf
 * renders the model so that contents and order can be compared in one line.
 */
#include "Trelmo/Inifile.h"

#include "support/ErrorCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using testenv::raisedBy;

namespace {
class InifileTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return dir.filePath(name); }
    // Writes the bytes exactly as given, with no line-end changes, and returns the full path; the
    // file is closed when it goes out of scope.
    QString fileWith(const QByteArray& bytes, const QString& name = QStringLiteral("setup.ini")) const
    {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        // A missing file gives a marker text, so a comparison with expected bytes fails visibly
        // instead of matching nothing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    // "Section: key=value, ..." per section, in model order.
    QStringList modelOf() const
    {
        QStringList lines;
        for (const IniFileSectionPtr& section : ini->Sections()->NewEnum()) {
            QStringList keys;
            for (const IniFileKeyPtr& key : section->Keys()->NewEnum())
                keys << key->KeyName() + QLatin1Char('=') + key->KeyValue();
            lines << section->SectionName() + QStringLiteral(": ") + keys.join(QStringLiteral(", "));
        }
        return lines;
    }

    QTemporaryDir dir;
    ComPtr<Inifile> ini = makeCom<Inifile>();
};
} // namespace

TEST_F(InifileTest, ReadingMergesTheFileIntoTheModel)
{
    ini->WriteKey(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ini->WriteKey(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("kept"));
    ini->WriteKey(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4"));
    ini->ReadIniFile(fileWith("[a]\r\nX=2\r\n[B]\r\ny=3\r\n"));
    // "[a]" finds section A and "X" finds key x, so x takes the new value under its old spelling,
    // z and C stay, and the new section B goes last.
    EXPECT_EQ(modelOf(), (QStringList{"A: x=2, z=kept", "C: w=4", "B: y=3"}));
}

TEST_F(InifileTest, ReadsTheLinesAsTheSystemDoes)
{
    const QByteArray file = "; settings\n"
                            "stray=before any section\n"
                            "[Setup]\n"
                            "  Path = C:\\tools=new \t\n"
                            "\n"
                            "; comment=ignored\n"
                            "=no name\n"
                            "[Empty]\r"
                            "[ SETUP ]\r\n"
                            "path=D:\\\n"
                            "Label=caf\xe9 \x80\x81\n"
                            "[Last]\n"
                            "k=\n";
    // Lines starting with ";", keys before any section and keys with no name are skipped. Names
    // and values are trimmed of spaces and tabs, a lone CR ends a line, and spaces inside the
    // brackets are dropped.
    ini->ReadIniFile(fileWith(file));
    // One section for both spellings, under its first; the later value wins; a header without keys is a section.
    EXPECT_EQ(modelOf(),
              (QStringList{QStringLiteral("Setup: Path=D:\\, Label=caf\u00e9 \u20ac\u0081"), "Empty: ", "Last: k="}));
    EXPECT_EQ(ini->GetKeyValue(QStringLiteral("setup"), QStringLiteral("LABEL")),
              QStringLiteral("caf\u00e9 \u20ac\u0081"));

    // Bytes go back out as they came in.
    const QString out = pathOf(QStringLiteral("out.ini"));
    ini->WriteIniFile(out);
    // Each byte read as one character is written back as the same byte, the keyless section Empty
    // is left out, and every line ends in CR LF.
    EXPECT_EQ(contentOf(out), QByteArray("[Setup]\r\nPath=D:\\\r\nLabel=caf\xe9 \x80\x81\r\n[Last]\r\nk=\r\n"));
}

TEST_F(InifileTest, ReadingFailures)
{
    ini->WriteKey(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    // A missing file, a folder and a wildcard name all count as not found, and none of them
    // changes the model.
    for (const QString& path : {pathOf(QStringLiteral("none.ini")), dir.path(), pathOf(QStringLiteral("*.ini"))}) {
        const auto e = raisedBy([&] { ini->ReadIniFile(path); });
        EXPECT_EQ(e.number, 30000);
        EXPECT_EQ(e.source, QStringLiteral("IniFile:ReadIniFile"));
        EXPECT_EQ(e.description, QStringLiteral("File not found"));
    }
    EXPECT_EQ(modelOf(), (QStringList{"A: x=1"}));

    // A line without "=" stops the read; what came before it stays.
    EXPECT_EQ(raisedBy([&] { ini->ReadIniFile(fileWith("[B]\ny=2\nbroken\nz=3\n")); }).number, 9);
    // y=2 was stored before the broken line raised error 9; z=3, after it, was never read.
    EXPECT_EQ(modelOf(), (QStringList{"A: x=1", "B: y=2"}));
}

TEST_F(InifileTest, WritingReplacesTheFileWithTheModelsKeys)
{
    const QString path = fileWith("; old comment\n[Old]\nonly=in file\n");
    ini->WriteKey(QStringLiteral("Main"), QStringLiteral("a"), QStringLiteral("1"));
    ini->Sections()->Add(QStringLiteral("Nothing"));
    ini->WriteKey(QStringLiteral("Next"), QStringLiteral("b"), QStringLiteral("x=y"));
    const QStringList before = modelOf();

    ini->WriteIniFile(path);
    // The old comment and section are gone, the keyless section Nothing is not written, and a
    // value holding "=" is written as it is.
    EXPECT_EQ(contentOf(path), QByteArray("[Main]\r\na=1\r\n[Next]\r\nb=x=y\r\n"));
    // Writing does not change the model.
    EXPECT_EQ(modelOf(), before);

    const auto reread = makeCom<Inifile>();
    reread->ReadIniFile(path);
    // The reread model gives the same Text as the original, even though only the original holds
    // the keyless section.
    EXPECT_EQ(reread->Text(), ini->Text());
}

TEST_F(InifileTest, WritingNeverLeavesAPartFile)
{
    // The file is replaced whole: a second name for the old file still shows the old content.
    const QString path = fileWith("[Old]\nk=v\n");
    const QString second = pathOf(QStringLiteral("second.ini"));
    // A hard link gives the old file a second name; had the write changed that same file in place,
    // the second name would show the new content.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    ini->WriteKey(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("w"));
    ini->WriteIniFile(path);
    EXPECT_EQ(contentOf(second), QByteArray("[Old]\nk=v\n"));
    EXPECT_EQ(contentOf(path), QByteArray("[New]\r\nk=w\r\n"));

    const auto e = raisedBy([&] { ini->WriteIniFile(pathOf(QStringLiteral("no/such/folder/x.ini"))); });
    EXPECT_EQ(e.number, 75);
    EXPECT_EQ(e.source, QStringLiteral("Inifile:WriteInifile"));
    // The failed write raises 75 and leaves only the two files already there, so no temporary file
    // is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A model without keys leaves no file.
    const auto empty = makeCom<Inifile>();
    empty->Sections()->Add(QStringLiteral("Hollow"));
    empty->WriteIniFile(path);
    // With no keys to write, the old file is removed; a second write with no file there raises
    // nothing.
    EXPECT_FALSE(QFile::exists(path));
    empty->WriteIniFile(path);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(InifileTest, KeyValuesAndSectionsAsText)
{
    ini->WriteKey(QStringLiteral("S"), QStringLiteral("x"), QStringLiteral("1"));
    const IniFileKeyPtr y = ini->WriteKey(QStringLiteral("s"), QStringLiteral("y"), QStringLiteral("2"));
    // The section is found in any case, and the key keeps the name it was written with.
    EXPECT_EQ(y->KeyName(), QStringLiteral("y"));
    EXPECT_EQ(ini->GetKeyValue(QStringLiteral("S"), QStringLiteral("Y")), QStringLiteral("2"));
    EXPECT_EQ(ini->GetKeyValue(QStringLiteral("S"), QStringLiteral("q")), QString());
    EXPECT_EQ(ini->GetKeyValue(QStringLiteral("T"), QStringLiteral("x")), QString());

    EXPECT_EQ(ini->GetSection(QStringLiteral("S")), QStringLiteral("x=1\r\ny=2"));
    // A third argument of true gives the values only, without their names.
    EXPECT_EQ(ini->GetSection(QStringLiteral("S"), QStringLiteral("\r\n"), true), QStringLiteral("1\r\n2"));
    EXPECT_EQ(ini->GetSection(QStringLiteral("S"), QStringLiteral("|")), QStringLiteral("x=1|y=2"));
    EXPECT_EQ(ini->GetSection(QStringLiteral("T")), QString());
    ini->Sections()->Add(QStringLiteral("Empty"));
    // A section with no keys raises error 9, while a missing section gives an empty string.
    EXPECT_EQ(raisedBy([&] { ini->GetSection(QStringLiteral("Empty")); }).number, 9);
}

TEST_F(InifileTest, WriteSectionReplacesTheSectionWithNumberedKeys)
{
    ini->WriteKey(QStringLiteral("List"), QStringLiteral("old"), QStringLiteral("gone"));
    ini->WriteKey(QStringLiteral("Other"), QStringLiteral("o"), QStringLiteral("1"));

    ini->WriteSection(QStringLiteral("LIST"), QStringLiteral("a = one | a=two=dropped|b= three "), QStringLiteral("|"));
    // The old section is removed and added again at the end under the new spelling. Keys are
    // numbered per name, values are trimmed, and any text after a second "=" is dropped.
    EXPECT_EQ(modelOf(), (QStringList{"Other: o=1", "LIST: a1=one, a2=two, b1=three"}));

    const IniFileSectionPtr keyless =
        ini->WriteSection(QStringLiteral("Free"), QStringLiteral(" first \r\n\r\nthird"), QStringLiteral("\r\n"), true);
    EXPECT_EQ(keyless->SectionName(), QStringLiteral("Free"));
    // Without names, each entry takes its place number as its key, with spaces kept and an empty
    // entry kept as an empty value.
    EXPECT_EQ(ini->GetSection(QStringLiteral("Free"), QStringLiteral("|")), QStringLiteral("1= first |2=|3=third"));
}

TEST_F(InifileTest, WriteSectionChecksTheWholeListBeforeChangingAnything)
{
    ini->WriteKey(QStringLiteral("List"), QStringLiteral("keep"), QStringLiteral("me"));
    const auto invalid =
        raisedBy([&] { ini->WriteSection(QStringLiteral("List"), QStringLiteral("a=1\r\nnoequals")); });
    // An entry without "=" fails with error 30000 before anything is changed.
    EXPECT_EQ(invalid.number, 30000);
    EXPECT_EQ(invalid.source, QStringLiteral("IniFile:WriteSection method"));
    EXPECT_EQ(invalid.description, QStringLiteral("No valid string"));
    // An empty entry between two separators raises error 9.
    EXPECT_EQ(raisedBy([&] {
                  ini->WriteSection(QStringLiteral("List"), QStringLiteral("a=1||b=2"), QStringLiteral("|"));
              }).number,
              9);
    // Neither failed call changed the section.
    EXPECT_EQ(modelOf(), (QStringList{"List: keep=me"}));
}
