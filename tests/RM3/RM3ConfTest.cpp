/*
 * Tests the RM3 tool as built. The fixtures pin the locale to the default Info, point ModelParams
 * at the build's program folder and record message boxes in a FakeMessageBox. The tests check the
 * main window's start, title and language list, that every text id the window uses is in both
 * languages of the language file, that column captions fit, and that each page has its own help
 * page.
 */
#include "RM3/RM3Params.h"
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FrmCharSet.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/HelpViewer.h"
#include "modeltool/window/FrmFntDown.h"
#include "modeltool/window/ModelTool.h"
#include "platform/base/ComError.h"
#include "platform/registry/Registry.h"
#include "platform/system/SystemLocale.h"
#include "support/ErrorCapture.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// The RM3 program's window: the shared one.
std::unique_ptr<FrmFntDown> makeRM3Window()
{
    // Passed as the factory to ModelTool::makeMainWindow, which builds the window through it.
    return std::make_unique<FrmFntDown>();
}

// The RM3 tool beside the built programs, with a pinned locale; what a start made program-wide is put back after
// each test.
class RM3ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any widget is built; the default Info fixes English
        // and '.' however the machine is set.
        TestApplication::ensure();
        SystemLocale::setOverride(SystemLocale::Info{});
        ModelParams::setProgramFolder(testenv::binDir());
    }
    void TearDown() override
    {
        // Undoes what a start made program-wide, so the next test begins from the same state.
        testenv::unmountAdapterRegistryView();
        SystemLocale::setOverride(std::nullopt);
    }

    // Fixture members are built before SetUp, so boxes already exists when installServices is
    // given it.
    FakeMessageBox boxes;
};

// The RM3 tool as built: the language file and help pages beside the programs, the RM3 values and services.
class RM3ConfTest : public RM3ToolTest {
protected:
    void SetUp() override
    {
        RM3ToolTest::SetUp();
        // Runs after the base SetUp, so the services see the pinned locale and the program folder.
        ModelTool::installServices(RM3Params(), boxes);
    }

    RegisteredLibrary library;
};

// The tool started with a store that has never seen the shared library (a new user, another NUDO_REGISTRY_DIR).
class RM3FirstRunTest : public RM3ToolTest {
protected:
    // This fixture has no RegisteredLibrary and installs no services in SetUp; the test installs
    // them itself, starting from whatever the store holds.
    FakeSysfs store;
};

// The ids of the texts the main window shows.
std::set<int> windowTextIds()
{
    // Ids the window looks up in code, added to those read from the controls' tags below.
    std::set<int> ids = {1000, 1100, 1200, 1300, 1400, 1500, 1120, 1121, 1122,
                         1123, 5000, 5001, 5011, 5012, 5013, 5014, 5015};
    for (int id = 1201; id <= 1206; ++id)
        ids.insert(id);
    // The composer's message and list entries, the picker's title and help, the properties pop-up's lines.
    for (int id : {1010, 1130, 1131, 1132, 1133, 1134, 1140, 1141, 1142, 1143, 1144, 1145, 1150, 2000, 5020})
        ids.insert(id);
    for (int id = 3001; id <= 3016; ++id)
        ids.insert(id);
    // The font set's and the download's messages, and the notice of a second start.
    for (int id : {1007, 1008, 1009, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1030, 1032})
        ids.insert(id);
    // Both forms are really built and dropped on return, so this needs the fixture's application
    // and services.
    FrmFntDown window;
    FrmCharSet picker(QString(), nullptr);
    // Every descendant is searched, and each non-empty tag adds its number to the set.
    for (const QObject* form : {static_cast<const QObject*>(&window), static_cast<const QObject*>(&picker)})
        for (QObject* o : form->findChildren<QObject*>())
            if (!Ctl::tag(o).isEmpty())
                ids.insert(Ctl::tag(o).toInt());
    return ids;
}

} // namespace

TEST_F(RM3ConfTest, TheWindowIsBuiltAndShown)
{
    // The port list given here is what cmbFontPort must show afterwards.
    const std::unique_ptr<FrmFntDown> window =
        ModelTool::makeMainWindow(&makeRM3Window, {QStringLiteral("FILE:")});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RM3 Configuration Tool"));
    EXPECT_EQ(Globals::AppTitle, QStringLiteral("RM3 Configuration Tool"));
    EXPECT_EQ(window->BtClose->text(), QStringLiteral("Close"));
    EXPECT_TRUE(window->cmbLanguage->isVisible());
    EXPECT_EQ(window->cmbLanguage->currentText(), QStringLiteral("English"));
    EXPECT_EQ(window->cmbFontPort->currentText(), QStringLiteral("FILE:"));
    // A clean start shows no box at all; any error during start-up would show up here.
    EXPECT_TRUE(boxes.shown.empty());

    // Errors of the handlers are shown as number and description.
    Ctl::reportError(ComError(ErrorNumbers::SubscriptOutOfRange, QString(), QStringLiteral("Out of range")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Number 9, three spaces, then the description.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("9   Out of range"));
    // 16 is Critical with button set 0 (OkOnly).
    EXPECT_EQ(boxes.shown[0].style, 16);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RM3 Configuration Tool"));
    window->close();
}

TEST_F(RM3ConfTest, TheLanguageFileHasEveryTextOfTheWindowInBothLanguages)
{
    CInfo& info = MyCommon::AppInfo();
    // Reads the language file built beside the programs; a missing or unreadable file stops the
    // test here.
    ASSERT_TRUE(info.MakeDoc(QDir(testenv::binDir()).filePath(QStringLiteral("VornRM3.txt"))));
    const std::set<int> ids = windowTextIds();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        info.ChangeLanguage(QString::fromLatin1(language));
        for (int id : ids) {
            // raisedBy catches an error GetLanguage raises, so a missing id shows as its own
            // failure and the loop goes on through the other ids.
            const auto error = testenv::raisedBy([&] { EXPECT_FALSE(info.GetLanguage(id).isEmpty()) << id; });
            EXPECT_EQ(error.number, 0) << id;
        }
    }
}

TEST_F(RM3FirstRunTest, AFreshStoreGetsTheSharedLibraryRegisteredAndTheWindowStartsInFull)
{
    ModelTool::installServices(RM3Params(), boxes);
    const std::unique_ptr<FrmFntDown> window = ModelTool::makeMainWindow(&makeRM3Window, {});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Google Test builds the message only when the expectation fails, so front() is read only when
    // a box was shown.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_TRUE(window->cmbLanguage->isVisible());
    // Two entries, one for each language in the file.
    EXPECT_EQ(window->cmbLanguage->count(), 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RM3 Configuration Tool"));
}

TEST_F(RM3ConfTest, TheFontSetListShowsItsColumnCaptionsWholeInEitherLanguage)
{
    const std::unique_ptr<FrmFntDown> window = ModelTool::makeMainWindow(&makeRM3Window, {});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QHeaderView* header = window->ViewFonts->header();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // Choosing a language in the combo box changes the texts as a user's choice would,
        // captions included.
        Ctl::setText(window->cmbLanguage, QString::fromLatin1(language));
        for (int column = 0; column < header->count(); ++column) {
            const QString caption = window->ViewFonts->headerItem()->text(column);
            const int needed = header->fontMetrics().horizontalAdvance(caption);
            // The section must be strictly wider than the caption's text and no narrower than Qt's
            // own size hint, so no caption is cut.
            EXPECT_GT(header->sectionSize(column), needed) << caption.toStdString();
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << caption.toStdString();
        }
    }
    window->close();
}

TEST_F(RM3ConfTest, EveryPageOfTheWindowHasItsHelpPage)
{
    CInfo& info = MyCommon::AppInfo();
    ASSERT_TRUE(info.MakeDoc(QDir(testenv::binDir()).filePath(QStringLiteral("VornRM3.txt"))));
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        info.ChangeLanguage(QString::fromLatin1(language));
        std::set<QString> pages;
        // The five pages of the window and the character picker's page.
        for (int topic : {5011, 5012, 5013, 5014, 5015, 5020}) {
            // Each topic must lead to a page under the help folder of the language now chosen.
            const QString page = HelpViewer::TopicPage(topic);
            EXPECT_TRUE(page.contains(QStringLiteral("/help/") + QLatin1String(language) + QLatin1Char('/')))
                << topic << " " << page.toStdString();
            pages.insert(page);
        }
        // Six distinct pages for six topics: no two topics share a page.
        EXPECT_EQ(pages.size(), 6u);
    }
}
