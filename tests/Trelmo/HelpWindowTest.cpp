/*
 * Tests HelpWindow on the test help file; before each test the fixture opens the file and builds a
 * window for the default window type, named by an empty string, and destroys it afterwards. Tab
 * interaction is driven by emitting the widgets' own signals, so the window's slots run as they
 * would on user clicks. Results are then read back through the current topic, text and tab.
 */
#include "Trelmo/HelpFile.h"
#include "Trelmo/HelpWindow.h"
#include "support/TestApplication.h"

#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        help = HelpFile::open(QStringLiteral(NUDO_TEST_HELP_DIR "/TestHelp.chm"));
        ASSERT_NE(help, nullptr);
        window = std::make_unique<HelpWindow>(help, QString(), nullptr);
    }
    void TearDown() override { window.reset(); }

    std::shared_ptr<HelpFile> help;
    std::unique_ptr<HelpWindow> window;
};

TEST_F(HelpWindowTest, ShowsTopicsFromTheTabs)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Help"));
    QTreeWidget* contents = window->contentsTree();
    // The second contents entry is one level deeper, so it becomes the only child of the first
    // top-level item.
    ASSERT_EQ(contents->topLevelItemCount(), 2);
    ASSERT_EQ(contents->topLevelItem(0)->childCount(), 1);
    emit contents->itemClicked(contents->topLevelItem(0)->child(0), 0);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/fonts.htm"));
    EXPECT_TRUE(window->currentText().contains(QStringLiteral("Download soft fonts")));

    // A partial keyword in another case is enough to select the matching index entry and switch to
    // the Index tab.
    window->selectKeyword(QStringLiteral("SER"));
    EXPECT_EQ(window->currentTab(), HelpWindow::Tab::Index);
    QListWidgetItem* keyword = window->indexList()->currentItem();
    ASSERT_NE(keyword, nullptr);
    emit window->indexList()->itemActivated(keyword);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/ports.htm"));

    EXPECT_EQ(window->search(QStringLiteral("welcome")), QStringList{QStringLiteral("/intro.htm")});
    EXPECT_EQ(window->currentTab(), HelpWindow::Tab::Search);
    ASSERT_EQ(window->searchResults()->count(), 1);
    // Results are listed by name, not by topic path.
    EXPECT_EQ(window->searchResults()->item(0)->text(), QStringLiteral("Introduction"));
    emit window->searchResults()->itemActivated(window->searchResults()->item(0));
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/intro.htm"));

    // A missing topic gives false, clears the current topic and shows a page naming what was asked
    // for.
    EXPECT_FALSE(window->showTopic(QStringLiteral("missing.htm")));
    EXPECT_TRUE(window->currentTopic().isEmpty());
    EXPECT_TRUE(window->currentText().contains(QStringLiteral("missing.htm")));
}

TEST_F(HelpWindowTest, HandlesAndMenuCommands)
{
    HelpWindow other(help, QStringLiteral("wide"), nullptr);
    EXPECT_NE(window->handle(), 0);
    // Each window gets its own non-zero handle.
    EXPECT_NE(window->handle(), other.handle());
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Wide Help"));

    EXPECT_TRUE(window->hasMenuCommand(HelpWindow::JumpToUrlCommand));
    // Removal succeeds only while the command is there, and it touches only this window, not the
    // other one.
    EXPECT_TRUE(window->removeMenuCommand(HelpWindow::JumpToUrlCommand));
    EXPECT_FALSE(window->hasMenuCommand(HelpWindow::JumpToUrlCommand));
    EXPECT_FALSE(window->removeMenuCommand(HelpWindow::JumpToUrlCommand));
    EXPECT_TRUE(window->hasMenuCommand(HelpWindow::HomeCommand));
    EXPECT_TRUE(other.hasMenuCommand(HelpWindow::JumpToUrlCommand));
}

} // namespace
