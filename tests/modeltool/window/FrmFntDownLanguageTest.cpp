/*
 * Checks how the FrmFntDown window takes its texts from a language file. Each test writes a file
 * of per-language text tables, loads the window, and checks captions, list entries, the stored
 * language choice and the help pages. windowTexts makes every text its prefix plus its id, so
 * expectLanguage can tell from any caption which table filled it. without drops ids to force the
 * fallback cases. The help tests create page files under the fixture folder and check what is
 * handed to the fake starter and what lands in boxes.shown.
 */
#include "MainWindowFixture.h"
#include "modeltool/forms/HelpViewer.h"
#include "support/ComboEntries.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Every control of the window that carries a caption id.
std::vector<std::pair<QWidget*, int>> taggedControls(const FrmFntDown& window)
{
    // Ctl::tag is read twice: once to skip widgets without a tag, and once to turn the tag into
    // the id. A tag that isn't a number becomes 0 through QString::toInt.
    std::vector<std::pair<QWidget*, int>> tagged;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (!Ctl::tag(w).isEmpty())
            tagged.emplace_back(w, Ctl::tag(w).toInt());
    return tagged;
}

// Texts for every id the window shows, each the prefix followed by the id ("E1001").
testenv::LanguageTexts windowTexts(const QString& prefix, const FrmFntDown& window)
{
    testenv::LanguageTexts texts;
    // 1000 is the title and 1100 to 1500 are the five tab captions, page p using (p+1)*100+1000.
    // 1120 to 1123 fill LstStyle, 1201 to 1206 are the six ViewFonts headers, and 5001 is the help
    // failure message.
    QList<int> ids = {1000, 1100, 1200, 1300, 1400, 1500, 1120, 1121, 1122, 1123, 5001};
    for (int id = 1201; id <= 1206; ++id)
        ids << id;
    // The entries of the composer's unit, range and width lists.
    for (int id : {1130, 1131, 1132, 1133, 1134, 1140, 1141, 1142, 1143, 1144, 1145, 1150})
        ids << id;
    // Tagged ids may repeat ids listed above; assigning into the table below makes a repeat write
    // the same text again.
    for (const auto& [w, id] : taggedControls(window))
        ids << id;
    for (int id : ids)
        texts[id] = prefix + QString::number(id);
    // The help folder (5000) and the pages of the five tabs (5011 to 5015, tab p using 5011+p)
    // hold real path texts instead of prefixed ids, so the help tests can create matching files.
    texts[5000] = QStringLiteral("/help/");
    const char* pages[] = {"selection.html", "download.html", "firmware.html", "setup.html", "about.html"};
    for (int i = 0; i < 5; ++i)
        texts[5011 + i] = QString::fromLatin1(pages[i]);
    return texts;
}

// Takes the table by value and returns the reduced copy, so one windowTexts result can seed
// several languages without being changed.
testenv::LanguageTexts without(testenv::LanguageTexts texts, std::initializer_list<int> ids)
{
    for (int id : ids)
        texts.erase(id);
    return texts;
}

// The whole window shows the texts of one prefix.
void expectLanguage(const FrmFntDown& window, const QString& prefix)
{
    const auto text = [&](int id) { return prefix + QString::number(id); };
    EXPECT_EQ(window.windowTitle(), text(1000));
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(window.SSTab1->tabText(page), text((page + 1) * 100 + 1000)) << page;
    for (const auto& [w, id] : taggedControls(window))
        EXPECT_EQ(Ctl::caption(w), text(id)) << w->objectName().toStdString();
    EXPECT_EQ(testenv::entries(window.LstStyle), QStringList({text(1120), text(1121), text(1122), text(1123)}));
    // After a language change refills LstStyle, the selection is expected back on the first entry.
    EXPECT_EQ(window.LstStyle->currentIndex(), 0);
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(window.ViewFonts->headerItem()->text(column), text(1201 + column)) << column;
}

using LanguageTest = MainWindowTest;

} // namespace

TEST_F(LanguageTest, CaptionsFollowTheChosenLanguageAndTheChoiceIsStored)
{
    TestWindow window;
    // The file is written after the window exists, because windowTexts reads ids from its
    // controls, and before Load, which reads the file.
    testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), windowTexts("E", window)},
                                                    {QStringLiteral("German"), windowTexts("G", window)}});
    window.Load();

    // With a language file, the language combo and its label Lb1(21) are shown; the no-file test
    // below expects both hidden.
    EXPECT_FALSE(window.cmbLanguage->isHidden());
    EXPECT_FALSE(window.Lb1[21]->isHidden());
    EXPECT_EQ(testenv::entries(window.cmbLanguage), QStringList({"English", "German"}));
    EXPECT_EQ(window.cmbLanguage->currentText(), QStringLiteral("English"));
    expectLanguage(window, QStringLiteral("E"));
    // The title text also becomes the application title, which the help test later finds as the
    // message box title.
    EXPECT_EQ(Globals::AppTitle, QStringLiteral("E1000"));
    EXPECT_EQ(window.Lb1[14]->text(), QStringLiteral("E1304")); // shares its text with Lb1(13)
    EXPECT_EQ(storedLanguage(), QStringLiteral("English"));

    // Setting the combo's text runs its change handler: German is applied at once and stored, with
    // no extra call.
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    expectLanguage(window, QStringLiteral("G"));
    EXPECT_EQ(storedLanguage(), QStringLiteral("German"));
    // A language change raises no message box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageTest, StartLanguageComesFromTheRegistryElseTheUser)
{
    struct Case {
        const char* stored;
        const char* userLanguage;
        const char* shown;
    };
    // stored is the saved choice and userLanguage is the system locale's English name. With no
    // saved choice the user's language is taken, and a name absent from the file gives English.
    const Case cases[] = {
        {"", "English", "English"},       {"", "German", "German"}, {"German", "English", "German"},
        {"german", "English", "German"},  // the list finds its entry whatever the letter case
        {"Klingon", "German", "English"}, // not in the list: English
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        storeLanguage(QString::fromLatin1(c.stored));
        SystemLocale::Info user;
        user.englishLanguageName = QString::fromLatin1(c.userLanguage);
        SystemLocale::setOverride(user);
        TestWindow window;
        testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), windowTexts("E", window)},
                                                        {QStringLiteral("German"), windowTexts("G", window)}});
        window.Load();
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(window.cmbLanguage->currentText(), shown);
        // The first letter of the shown name is the prefix windowTexts used for that language, E
        // or G.
        expectLanguage(window, shown.left(1));
        EXPECT_EQ(storedLanguage(), shown);
        // Releases the shared app info that Load set up, so the next case loads the language file
        // afresh.
        MyCommon::ReleaseAppInfo();
    }
}

TEST_F(LanguageTest, ATextMissingInTheChosenLanguageBringsEnglish)
{
    TestWindow window;
    testenv::writeLanguageFile(languageFilePath(),
                               {{QStringLiteral("English"), windowTexts("E", window)},
                                {QStringLiteral("German"), without(windowTexts("G", window), {1106})}});
    window.Load();
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    // The whole window turns English, and English is what is kept.
    EXPECT_EQ(window.cmbLanguage->currentText(), QStringLiteral("English"));
    expectLanguage(window, QStringLiteral("E"));
    EXPECT_EQ(storedLanguage(), QStringLiteral("English"));
}

TEST_F(LanguageTest, ATextMissingInEnglishTooKeepsItsCaption)
{
    TestWindow window;
    testenv::writeLanguageFile(languageFilePath(),
                               {{QStringLiteral("English"), without(windowTexts("E", window), {1106, 1203})},
                                {QStringLiteral("German"), without(windowTexts("G", window), {1106})}});
    window.Load();
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("Effects"));
    EXPECT_EQ(window.ViewFonts->headerItem()->text(2), QStringLiteral("Rotation"));
    EXPECT_EQ(window.BtClose->text(), QStringLiteral("E1001"));

    // German still lacks 1106, so the choice falls back to English, and Frame1 keeps its designed
    // title because English has no 1106 either.
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    EXPECT_EQ(window.cmbLanguage->currentText(), QStringLiteral("English"));
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("Effects"));
    EXPECT_EQ(window.BtClose->text(), QStringLiteral("E1001"));
    EXPECT_EQ(storedLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageTest, WithoutEnglishAMissingTextKeepsWhatTheControlShowed)
{
    TestWindow window;
    testenv::writeLanguageFile(languageFilePath(),
                               {{QStringLiteral("German"), without(windowTexts("G", window), {1106, 1121})},
                                {QStringLiteral("Svenska"), windowTexts("S", window)}});
    window.Load();
    // Neither the user's language nor English is in the file: nothing is chosen and the designed captions stay.
    EXPECT_EQ(window.cmbLanguage->currentIndex(), -1);
    EXPECT_EQ(window.BtClose->text(), QStringLiteral("Close"));

    // German lacks 1106 and 1121, and there is no English to fall back to, so German is applied
    // anyway. Each missing text keeps what its control showed: the designed Frame1 title, and an
    // empty second LstStyle entry.
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    EXPECT_EQ(window.cmbLanguage->currentText(), QStringLiteral("German"));
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("Effects"));
    EXPECT_EQ(window.BtClose->text(), QStringLiteral("G1001"));
    EXPECT_EQ(testenv::entries(window.LstStyle), QStringList({"G1120", "", "G1122", "G1123"}));

    // Svenska has every text, so passing through it leaves S1106 and S1121 behind. Returning to
    // German overwrites only the texts German has, which mixes S1121 into the German list.
    Ctl::setText(window.cmbLanguage, QStringLiteral("Svenska"));
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("S1106"));
    EXPECT_EQ(testenv::entries(window.LstStyle), QStringList({"G1120", "S1121", "G1122", "G1123"}));
    EXPECT_EQ(storedLanguage(), QStringLiteral("German"));
}

TEST_F(LanguageTest, WithoutALanguageFileTheDesignedCaptionsStay)
{
    // No language file is written here, so only the captions designed into the window can appear.
    auto window = loadedWindow();
    EXPECT_TRUE(window->cmbLanguage->isHidden());
    EXPECT_TRUE(window->Lb1[21]->isHidden());
    EXPECT_EQ(window->cmbLanguage->count(), 3); // the built-in list
    EXPECT_EQ(window->cmbLanguage->currentText(), QStringLiteral("English"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Printer Configuration"));
    EXPECT_EQ(window->SSTab1->tabText(FrmFntDown::PageSetup), QStringLiteral("Setup"));
    EXPECT_EQ(window->BtClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(window->ViewFonts->headerItem()->text(0), QStringLiteral("Font"));
    // Lists have no designed entries: their positions keep their meaning with empty texts.
    EXPECT_EQ(testenv::entries(window->LstStyle), QStringList({"", "", "", ""}));
    // English is stored even though no file supplied it.
    EXPECT_EQ(storedLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageTest, AnUnreadableLanguageFileCountsAsMissing)
{
    // One the reader refuses, and one with a language twice.
    const QByteArray files[] = {
        "<Texts></Texts></English>\n",
        "<Texts>\n<English>\n</English>\n<english>\n</english>\n</Texts>\n",
    };
    for (const QByteArray& text : files) {
        SCOPED_TRACE(text.toStdString());
        QFile bad(languageFilePath());
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(text);
        bad.close();
        // Cleared each round, so the one expected box belongs to this file.
        boxes.shown.clear();
        auto window = loadedWindow();
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The unreadable file raises a box of a different style from the help failures below.
        EXPECT_EQ(boxes.shown[0].style, 16);
        EXPECT_TRUE(window->cmbLanguage->isHidden());
        EXPECT_EQ(window->cmbLanguage->count(), 3); // the built-in list
        EXPECT_EQ(window->BtClose->text(), QStringLiteral("Close"));
        // Released so the next file is read by a fresh load.
        MyCommon::ReleaseAppInfo();
    }
}

TEST_F(LanguageTest, HelpOpensThePageOfTheCurrentTabInTheBrowser)
{
    TestWindow window;
    testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), windowTexts("E", window)}});
    const QStringList pages = {"selection.html", "download.html", "firmware.html", "setup.html", "about.html"};
    // Empty page files are enough: the help code only needs the page to exist before starting the
    // opener.
    QDir(folder.path()).mkdir(QStringLiteral("help"));
    for (const QString& page : pages) {
        QFile f(folder.filePath(QStringLiteral("help/") + page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window.Load();

    // Each press opens the current tab's page; tab 3 uses text 5014 and opens setup.html.
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        Ctl::setTab(window.SSTab1, page);
        Ctl::click(window.btHelp);
        ASSERT_EQ(starter.started.size(), size_t(page + 1));
        // The page goes to xdg-open as a file URL built from its absolute path.
        EXPECT_EQ(starter.started.back().program, QStringLiteral("xdg-open"));
        const QString url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("help/") + pages[page])).toString();
        EXPECT_EQ(starter.started.back().arguments, QStringList{url});
    }
    EXPECT_TRUE(boxes.shown.empty());

    // The browser does not start: text 5001.
    starter.fail = true;
    Ctl::click(window.btHelp);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("E5001"));
    // Help failures use this style, and 5001 is shown under the title text 1000.
    EXPECT_EQ(boxes.shown[0].style, 48);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("E1000"));

    // The opener starts but ends with an error (no browser to hand the page to): the same message, once it ends.
    starter.fail = false;
    Ctl::click(window.btHelp);
    ASSERT_EQ(boxes.shown.size(), 1u);
    ASSERT_TRUE(starter.started.back().ended);
    // The ended callback takes a success flag: true brings no message, and false brings the same
    // 5001 box.
    starter.started.back().ended(true);
    EXPECT_EQ(boxes.shown.size(), 1u);
    starter.started.back().ended(false);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("E5001"));
    EXPECT_EQ(boxes.shown[1].style, 48);
    // Dropped so the next section's index 1 again refers to the box that section raises.
    boxes.shown.pop_back();

    // The page is missing: the same message, and no browser is started for nothing.
    starter.fail = false;
    // Tab 4 is still current from the loop, so the next press asks for the removed about.html.
    QFile::remove(folder.filePath(QStringLiteral("help/about.html")));
    const size_t starts = starter.started.size();
    Ctl::click(window.btHelp);
    EXPECT_EQ(starter.started.size(), starts);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("E5001"));
}

TEST_F(LanguageTest, HelpPagesFollowTheLanguageWithEnglishWhereAPageIsMissing)
{
    TestWindow window;
    testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), windowTexts("E", window)},
                                                    {QStringLiteral("German"), windowTexts("G", window)}});
    // There is one help subfolder per language: English holds setup and about, German holds only
    // setup.
    QDir(folder.path()).mkpath(QStringLiteral("help/English"));
    QDir(folder.path()).mkpath(QStringLiteral("help/German"));
    for (const char* page : {"help/English/setup.html", "help/English/about.html", "help/German/setup.html"}) {
        QFile f(folder.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window.Load();
    // TopicPage returns an absolute path; making it relative to the fixture folder keeps the
    // expectations short.
    const auto pageOf = [&](int topic) { return QDir(folder.path()).relativeFilePath(HelpViewer::TopicPage(topic)); };
    Ctl::setText(window.cmbLanguage, QStringLiteral("German"));
    EXPECT_EQ(pageOf(5014), QStringLiteral("help/German/setup.html"));
    // German has no about.html, so topic 5015 falls back to the English copy.
    EXPECT_EQ(pageOf(5015), QStringLiteral("help/English/about.html"));
    Ctl::setText(window.cmbLanguage, QStringLiteral("English"));
    EXPECT_EQ(pageOf(5014), QStringLiteral("help/English/setup.html"));
    // selection.html is in neither language folder, so topic 5011 gives an empty path.
    EXPECT_EQ(HelpViewer::TopicPage(5011), QString());
}

TEST_F(LanguageTest, HelpTextsCannotPointOutsideTheProgramFolder)
{
    // A second temporary folder serves as a place outside the program folder.
    QTemporaryDir outside;
    QFile page(outside.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // From a program folder beside the outside one, text 5000 climbs out of it.
    QDir(folder.path()).mkdir(QStringLiteral("bin"));
    // With the program folder at folder/bin, "/../../" climbs to the parent of the fixture folder,
    // where the outside folder's name is then appended.
    ModelParams::setProgramFolder(folder.filePath(QStringLiteral("bin")));
    testenv::writeLanguageFile(languageFilePath(),
                               {{QStringLiteral("English"),
                                 {{5000, QStringLiteral("/../../") + QDir(outside.path()).dirName() + "/"},
                                  {5001, QStringLiteral("No help")},
                                  {5011, QStringLiteral("page.html")},
                                  {5012, QStringLiteral("../page.html")}}}});
    // The texts are loaded and English is chosen directly through the app info, with no window.
    ASSERT_TRUE(MyCommon::AppInfo().MakeDoc(languageFilePath()));
    MyCommon::AppInfo().ChangeLanguage(QStringLiteral("English"));
    EXPECT_EQ(HelpViewer::TopicPage(5011), QString());
    EXPECT_EQ(HelpViewer::TopicPage(5012), QString());
    // Showing a refused topic starts no opener and shows text 5001 instead.
    HelpViewer::ShowTopic(5011);
    EXPECT_TRUE(starter.started.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No help"));
}
