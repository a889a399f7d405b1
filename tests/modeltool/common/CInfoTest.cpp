/*
 * Tests CInfo, which loads a language file into a document, lists its languages in a combo box,
 * answers texts by id in the current language and shows message boxes by text id. Without a file,
 * a built-in list and string table answer instead. The fixture forces a default system locale in
 * SetUp and removes it in TearDown. languageFile writes a file in the tools' layout. The tests
 * follow the order the class needs: MakeDoc, then FillListWithLanguages, which makes the user's
 * language current, then ChangeLanguage and the lookups.
 */
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/system/SystemLocale.h"
#include "support/ErrorCapture.h"
#include "support/FakeMessageBox.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Declared with C linkage so the last test can remove the registration that the fixture's
// RegisteredLibrary made.
extern "C" int32_t DllUnregisterServer();

namespace {

class CInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        // A default Info stands for the English user here: it makes English current after the list
        // is filled, and it matches no entry in the built-in list.
        SystemLocale::Info english;
        SystemLocale::setOverride(english);
    }
    // The override is global, so it is cleared to keep it from reaching later tests.
    void TearDown() override { SystemLocale::setOverride(std::nullopt); }

    // A language file in the tools' layout: root, one element per language, one per text id.
    QString languageFile(const QList<std::pair<QString, QList<std::pair<int, QString>>>>& languages)
    {
        // For example, {"English", {{1000, "x"}}} gives
        // "<Texts>\n\t<English>\n\t\t<1000>\n\t\t\"x\"\n\t\t</1000>\n\t</English>\n</Texts>\n".
        QByteArray text = "<Texts>\n";
        for (const auto& [name, texts] : languages) {
            text += "\t<" + Cp1252::encode(name) + ">\n";
            for (const auto& [id, t] : texts)
                text += "\t\t<" + QByteArray::number(id) + ">\n\t\t\"" + Cp1252::encode(t) + "\"\n\t\t</" +
                        QByteArray::number(id) + ">\n";
            text += "\t</" + Cp1252::encode(name) + ">\n";
        }
        text += "</Texts>\n";
        // The name never changes, so each call overwrites the previous file; the last test relies
        // on this to reload new texts.
        const QString path = dir.filePath(QStringLiteral("VornRM3.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

    // Keeps the component registered while the test runs, which a successful MakeDoc needs.
    RegisteredLibrary library;
    QTemporaryDir dir;
    CInfo info;
    // Made after the application exists.
    QComboBox& list = (TestApplication::ensure(), *new QComboBox);
    // Members are destroyed in reverse order, so this owner deletes the combo box before info and
    // the other members are destroyed.
    std::unique_ptr<QComboBox> listOwner{&list};
};

} // namespace

TEST_F(CInfoTest, WithoutALanguageFileTheBuiltInListAndStringTableAnswer)
{
    // A missing file gives false, and no error is raised; the lookups below come from the built-in
    // string table.
    EXPECT_FALSE(info.MakeDoc(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(info.GetLanguage(1007), QString());
    EXPECT_EQ(info.GetLanguage(2500), QStringLiteral("3"));
    // The locale entries 2000 to 2104 answer every id of that range, the picker's caption ids among them.
    const std::pair<int32_t, const char*> locales[] = {{2000, "0x0401"}, {2011, "0x3001"}, {2031, "0x0809"},
                                                       {2083, "0x0419"}, {2089, "0x041d"}, {2104, "0x0438"}};
    for (const auto& [id, locale] : locales)
        EXPECT_EQ(info.GetLanguage(id), QString::fromLatin1(locale)) << id;
    for (int32_t id = 2000; id <= 2104; ++id)
        EXPECT_TRUE(info.GetLanguage(id).startsWith(QLatin1String("0x"))) << id;
    EXPECT_EQ(info.GetLanguage(2105), QString());
    // The built-in list is empty until FillListWithLanguages runs, so no index can match yet.
    EXPECT_EQ(info.FindDefaultLang(), -1); // before the built-in list is filled

    info.FillListWithLanguages(&list);
    EXPECT_EQ(info.LangCount(), 3);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentIndex(), -1);
    // The item data follow the built-in order, and FindDefaultLang below returns indexes in that
    // same order.
    EXPECT_EQ(list.itemData(0).toInt(), 18500);
    EXPECT_EQ(list.itemData(1).toInt(), 44500);
    EXPECT_EQ(list.itemData(2).toInt(), 47500);

    SystemLocale::Info british;
    british.languageId = 0x0809;
    SystemLocale::setOverride(british);
    // The locale 0x0809 matches the first entry and 0x041D matches the third, so the results are 0
    // and 2.
    EXPECT_EQ(info.FindDefaultLang(), 0);
    SystemLocale::Info swedish;
    swedish.languageId = 0x041D;
    SystemLocale::setOverride(swedish);
    EXPECT_EQ(info.FindDefaultLang(), 2);
}

TEST_F(CInfoTest, LanguageFileTextsAndTheSortedList)
{
    ASSERT_TRUE(info.MakeDoc(languageFile({
        {QStringLiteral("Svenska"), {{1000, QStringLiteral("Svensk titel")}}},
        {QStringLiteral("English"), {{1000, QStringLiteral("Title \"quoted\"")}, {10000, QStringLiteral("Long id")}}},
        {QStringLiteral("Deutsch"), {{1000, QStringLiteral("Titel \u00e4")}}},
    })));
    // The names are sorted, but the item data do not follow the sorted position: Svenska, the
    // first language in the file, ends at index 2 and holds 18500.
    info.FillListWithLanguages(&list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("English"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("Svenska"));
    EXPECT_EQ(list.itemData(2).toInt(), 18500);
    EXPECT_EQ(list.currentIndex(), -1);

    // The user's language (English) is current after filling the list.
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("Title \"quoted\""));
    EXPECT_EQ(info.GetLanguage(2500), QStringLiteral("3"));
    // Once a file is loaded, a missing id raises error 326 instead of returning an empty string as
    // it did at 469. Id 2500 still answers from the built-in table.
    EXPECT_EQ(errorOf([&] { info.GetLanguage(1007); }), 326);
    info.ChangeLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("Titel \u00e4"));
    EXPECT_EQ(errorOf([&] { info.GetLanguage(10000); }), 326);
    // An unknown name is accepted without error, but every lookup after it fails.
    info.ChangeLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(errorOf([&] { info.GetLanguage(1000); }), 326);
}

// A lookup answers the first text, in the file's order, whose path holds the id's digits, built with "//" whatever
// separator a caller set (a lookup sets it back); it follows a change of language and a new language file.
TEST_F(CInfoTest, LookupsTakeTheFirstDefaultPathHoldingTheId)
{
    ASSERT_TRUE(info.MakeDoc(languageFile({
        {QStringLiteral("English"), {{21000, QStringLiteral("first")}, {1000, QStringLiteral("exact")}}},
        {QStringLiteral("Deutsch"), {{1000, QStringLiteral("genau")}}},
    })));
    info.FillListWithLanguages(&list);
    // The path "Texts//English//21000" holds the digits "1000", and it comes first in the file, so
    // it wins over the exact entry.
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("first"));
    EXPECT_EQ(info.GetLanguage(21000), QStringLiteral("first"));
    const QString separator = info.LanguageDoc()->PathSeparator();
    EXPECT_EQ(separator, QStringLiteral("//"));
    // Paths built with "9" would read "Texts9English921000" and hold "92".
    info.LanguageDoc()->setPathSeparator(QStringLiteral("9"));
    // The lookup builds its paths with "//", so no path holds "92". The separator is also set back
    // to "//" even when the lookup fails.
    EXPECT_EQ(errorOf([&] { info.GetLanguage(92); }), 326);
    EXPECT_EQ(info.LanguageDoc()->PathSeparator(), separator);
    info.LanguageDoc()->setPathSeparator(QStringLiteral("9"));
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("first"));
    EXPECT_EQ(info.LanguageDoc()->PathSeparator(), separator);
    info.ChangeLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("genau"));
    // A new document is loaded, and ChangeLanguage must be called again before its texts answer.
    ASSERT_TRUE(info.MakeDoc(languageFile({{QStringLiteral("Deutsch"), {{1000, QStringLiteral("neu")}}}})));
    info.ChangeLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(info.GetLanguage(1000), QStringLiteral("neu"));
}

TEST_F(CInfoTest, LanguageNamesEqualButForCaseAreRefused)
{
    ASSERT_TRUE(info.MakeDoc(languageFile({{QStringLiteral("English"), {{1000, QStringLiteral("a")}}},
                                           {QStringLiteral("english"), {{1000, QStringLiteral("b")}}}})));
    list.addItem(QStringLiteral("Klingon"), 18500);
    // Names that differ only in letter case raise error 457. The Klingon item added above shows
    // that the box is cleared before the error.
    EXPECT_EQ(errorOf([&] { info.FillListWithLanguages(&list); }), 457);
    EXPECT_EQ(list.count(), 0); // emptied before the names were read
}

TEST_F(CInfoTest, MessagesByTextIdAnswerTheButtonPressed)
{
    ASSERT_TRUE(info.MakeDoc(languageFile({{QStringLiteral("English"), {{1003, QStringLiteral("Sure?")}}}})));
    info.ChangeLanguage(QStringLiteral("English"));
    Globals::AppTitle = QStringLiteral("RM3");
    FakeMessageBox boxes;
    boxes.queueAnswer(1);
    boxes.queueAnswer(2);
    // Each call shows the text of the id in the style given, with Globals::AppTitle as the title,
    // and returns the queued answer in order.
    EXPECT_EQ(info.MyMsg(1003, 33), 1);
    EXPECT_EQ(info.MyMsg(1003, 33), 2);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Sure?"));
    EXPECT_EQ(boxes.shown[0].style, 33);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RM3"));
    EXPECT_EQ(errorOf([&] { info.MyMsg(1004, 48); }), 326);
}

TEST_F(CInfoTest, ALanguageFileNeedsTheRegisteredLibrary)
{
    const QString path = languageFile({{QStringLiteral("English"), {{1000, QStringLiteral("x")}}}});
    DllUnregisterServer();
    // Without the registration, MakeDoc raises error 429 even though the file exists.
    EXPECT_EQ(errorOf([&] { info.MakeDoc(path); }), 429);
}
