/*
 * Tests HtmlHelpControl, a static registry that opens help windows by file and window name, hands
 * back integer handles and reuses the window already open for the same pair. Lookups fall back
 * from keywords to a URL, then to the Index tab, then to the caller's message, which
 * FakeMessageBox records instead of showing. TearDown calls closeAll because the registry outlives
 * each test and would otherwise carry windows into the next.
 */
#include "Trelmo/HelpFile.h"
#include "Trelmo/HtmlHelpControl.h"
#include "support/FakeMessageBox.h"
#include "support/TestApplication.h"

#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kHelp = QStringLiteral(NUDO_TEST_HELP_DIR "/TestHelp.chm");

class HtmlHelpControlTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::ensure(); }
    void TearDown() override { HtmlHelpControl::closeAll(); }
    FakeMessageBox boxes;
};

TEST_F(HtmlHelpControlTest, WindowsAreKeptPerFileAndWindowName)
{
    // An empty topic shows the home topic of the default window and returns its handle; 0 means
    // failure.
    const int32_t first = HtmlHelpControl::displayTopic(nullptr, kHelp, QString());
    ASSERT_NE(first, 0);
    HelpWindow* window = HtmlHelpControl::window(first);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/intro.htm"));

    // The same file and window name reuse the window: the handle stays the same and only the topic
    // changes.
    EXPECT_EQ(HtmlHelpControl::displayTopic(nullptr, kHelp, QStringLiteral("fonts.htm")), first);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/fonts.htm"));
    EXPECT_EQ(HtmlHelpControl::displayTab(nullptr, kHelp, HelpWindow::Tab::Search), first);
    EXPECT_EQ(window->currentTab(), HelpWindow::Tab::Search);

    // Text after ">" names a window type, which gets a separate window with its own home topic.
    const int32_t wide = HtmlHelpControl::displayTab(nullptr, kHelp + QStringLiteral(">wide"), HelpWindow::Tab::Index);
    EXPECT_NE(wide, first);
    EXPECT_EQ(HtmlHelpControl::window(wide)->currentTopic(), QStringLiteral("/ports.htm"));

    EXPECT_EQ(HtmlHelpControl::helpContext(nullptr, kHelp, 200), first);
    EXPECT_EQ(window->currentTopic(), QStringLiteral("/fonts.htm"));
    // An unmapped context number gives 0, as does a file that is not there.
    EXPECT_EQ(HtmlHelpControl::helpContext(nullptr, kHelp, 999), 0);
    EXPECT_EQ(HtmlHelpControl::displayTopic(nullptr, QStringLiteral("/nowhere/x.chm"), QString()), 0);

    HtmlHelpControl::closeAll();
    EXPECT_TRUE(HtmlHelpControl::windows().empty());
    EXPECT_EQ(HtmlHelpControl::window(first), nullptr);
}

TEST_F(HtmlHelpControlTest, AnOwnedWindowGoesWithItsOwner)
{
    auto* owner = new QWidget();
    const int32_t handle = HtmlHelpControl::displayTopic(owner, kHelp, QString());
    ASSERT_NE(handle, 0);
    EXPECT_EQ(HtmlHelpControl::window(handle)->parentWidget(), owner);
    // The help window is a child of its owner, so deleting the owner deletes it, and the registry
    // forgets the handle.
    delete owner;
    EXPECT_EQ(HtmlHelpControl::window(handle), nullptr);
}

TEST_F(HtmlHelpControlTest, LookupsFallBackAsAsked)
{
    HtmlHelpControl::Lookup lookup;
    lookup.keywords = QStringLiteral("cable");
    const int32_t found = HtmlHelpControl::keywordLookup(nullptr, kHelp, lookup);
    ASSERT_NE(found, 0);
    EXPECT_EQ(HtmlHelpControl::window(found)->currentTopic(), QStringLiteral("/ports.htm"));

    lookup.keywords = QStringLiteral("start");
    // Link names are looked up in the same default window, so the same handle comes back.
    EXPECT_EQ(HtmlHelpControl::aLinkLookup(nullptr, kHelp, lookup), found);
    EXPECT_EQ(HtmlHelpControl::window(found)->currentTopic(), QStringLiteral("/intro.htm"));

    lookup.keywords = QStringLiteral("nothing");
    lookup.url = QStringLiteral("fonts.htm");
    // No topic has this keyword, so the URL given in the lookup is shown instead.
    EXPECT_EQ(HtmlHelpControl::keywordLookup(nullptr, kHelp, lookup), found);
    EXPECT_EQ(HtmlHelpControl::window(found)->currentTopic(), QStringLiteral("/fonts.htm"));

    lookup.url.clear();
    lookup.indexOnFail = true;
    // With no URL, indexOnFail opens the Index tab and shows no message.
    EXPECT_EQ(HtmlHelpControl::keywordLookup(nullptr, kHelp, lookup), found);
    EXPECT_EQ(HtmlHelpControl::window(found)->currentTab(), HelpWindow::Tab::Index);
    EXPECT_TRUE(boxes.shown.empty());

    // Nothing found and nowhere to go: the caller's message, and no window for a window name not open yet.
    lookup.indexOnFail = false;
    lookup.msgTitle = QStringLiteral("Help");
    lookup.msgText = QStringLiteral("No topic found.");
    lookup.window = QStringLiteral("wide");
    EXPECT_EQ(HtmlHelpControl::aLinkLookup(nullptr, kHelp, lookup), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No topic found."));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Help"));
    // Only the default window is still open.
    EXPECT_EQ(HtmlHelpControl::windows().size(), 1u);
}

TEST_F(HtmlHelpControlTest, TextPopups)
{
    HtmlHelpControl::Popup popup;
    popup.stringId = 20;
    popup.position = QPoint(40, 50);
    popup.style.textColor = 0x0000FF; // red
    popup.style.backColor = 0x00FFFF; // yellow
    popup.style.font = QStringLiteral("DejaVu Sans, 12, ascii, Bold Underline");
    // Text after "::" names a text file inside the help file, and the string id selects the popup
    // within it.
    ASSERT_TRUE(HtmlHelpControl::textPopup(nullptr, kHelp + QStringLiteral("::/popups.txt"), popup));
    HelpPopup* shown = HtmlHelpControl::popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("The second popup."));
    EXPECT_EQ(shown->pos(), QPoint(40, 50));
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(255, 255, 0));

    popup.stringId = 99;
    // An id missing from the file fails.
    EXPECT_FALSE(HtmlHelpControl::textPopup(nullptr, kHelp + QStringLiteral("::/popups.txt"), popup));
    popup.text = QStringLiteral("Plain words");
    // With no file, the text given in the request is shown as it is.
    ASSERT_TRUE(HtmlHelpControl::textPopup(nullptr, QString(), popup));
    EXPECT_EQ(HtmlHelpControl::popup()->text(), QStringLiteral("Plain words"));
}

} // namespace
