/*
 * Checks the HTMLHelp class against a help file copied into a temporary folder, a private settings
 * store and a fake message box. Display calls open windows owned by HtmlHelpControl, which the
 * tests find through the handle HTMLHelp keeps. Failures are reported through recorded boxes
 * rather than exceptions, except in two places that throw ComError. Registration writes the folder
 * of a bare file name into the store, and later calls use it to resolve bare names. Version calls
 * read fixed values, and the static FileVersionText formats two 32-bit version words as text.
 */
#include "Trelmo/HTMLHelp.h"
#include "Trelmo/HelpFile.h"
#include "Trelmo/HtmlHelpControl.h"
#include "platform/base/ComError.h"
#include "platform/registry/Registry.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWhatsThis>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The registry key under HKEY_LOCAL_MACHINE that HHRegister writes to. Each value name is a bare
// file name and its data is the folder holding that file.
const QString kRegistrationKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
// The second half of the show-on-top message. The method's name is placed in front of it.
const QString kNotShownOnTop =
    QStringLiteral(" method was called without a form being specified, while HHShowOnTop was set to True.");

class HTMLHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        ASSERT_TRUE(dir.isValid());
        help = dir.path() + QStringLiteral("/Manual.chm");
        // The help file is copied, so registering or deleting it touches only the temporary copy.
        ASSERT_TRUE(QFile::copy(QStringLiteral(NUDO_TEST_HELP_DIR "/TestHelp.chm"), help));
    }
    // Windows are closed after each test, so a later test's window lookup cannot find an old one.
    void TearDown() override { HtmlHelpControl::closeAll(); }

    // Returns the window behind the handle HTMLHelp last kept, or null if that window has closed.
    HelpWindow* shownWindow() { return HtmlHelpControl::window(hh.HHWndHandle()); }

    // Registry reads and writes in these tests go to this store.
    FakeSysfs store; // a private settings store
    FakeMessageBox boxes;
    QTemporaryDir dir;
    QString help;
    HTMLHelp hh;
};

TEST_F(HTMLHelpTest, DisplaysTopicsTabsAndContexts)
{
    hh.setCHMFile(help);
    hh.setHHTopicURL(QStringLiteral("fonts.htm"));
    hh.HHDisplayTopicURL();
    ASSERT_NE(shownWindow(), nullptr);
    // The topic comes back with a leading slash, as a path inside the help file.
    EXPECT_EQ(shownWindow()->currentTopic(), QStringLiteral("/fonts.htm"));
    EXPECT_EQ(shownWindow()->windowName(), QString());

    // A window name of blanks is no window name; a real one is a window of its own.
    const int32_t plain = hh.HHWndHandle();
    // A name of blanks counts as no name, so the plain window is reused and its handle stays the
    // same.
    hh.setHHWindow(QStringLiteral("   "));
    hh.HHDisplayIndex();
    EXPECT_EQ(hh.HHWndHandle(), plain);
    EXPECT_EQ(shownWindow()->currentTab(), HelpWindow::Tab::Index);
    // A real name opens a separate window with its own handle.
    hh.setHHWindow(QStringLiteral("wide"));
    hh.HHDisplaySearch();
    EXPECT_NE(hh.HHWndHandle(), plain);
    EXPECT_EQ(shownWindow()->windowName(), QStringLiteral("wide"));
    EXPECT_EQ(shownWindow()->currentTab(), HelpWindow::Tab::Search);

    hh.setHHWindow(QString());
    // ID 100 maps to /intro.htm through the help file's own context table.
    hh.setHHTopicID(100);
    hh.HHDisplayTopicID();
    EXPECT_EQ(hh.HHWndHandle(), plain);
    EXPECT_EQ(shownWindow()->currentTopic(), QStringLiteral("/intro.htm"));
    hh.HHDisplayContents();
    EXPECT_EQ(shownWindow()->currentTab(), HelpWindow::Tab::Contents);

    hh.HHDeleteJumpURLSysMenu(plain);
    EXPECT_FALSE(HtmlHelpControl::window(plain)->hasMenuCommand(HelpWindow::JumpToUrlCommand));
    EXPECT_TRUE(boxes.shown.empty());

    // Every window is closed, but the handle stays stored.
    hh.HHClose();
    EXPECT_TRUE(HtmlHelpControl::windows().empty());
    EXPECT_EQ(hh.HHWndHandle(), plain); // closing does not forget the handle
}

TEST_F(HTMLHelpTest, ShowOnTopNeedsTheCallingWindow)
{
    hh.setCHMFile(help);
    hh.setHHShowOnTop(true);
    // With show-on-top set and no form given, neither call opens a window. Each shows a box naming
    // its method.
    hh.HHDisplayContents();
    hh.HHDisplayKeyword();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("The HHDisplayContents") + kNotShownOnTop,
                                          QStringLiteral("The HHDisplayKeyword") + kNotShownOnTop}));
    EXPECT_TRUE(HtmlHelpControl::windows().empty());

    QWidget form;
    hh.HHDisplayContents(&form);
    ASSERT_NE(shownWindow(), nullptr);
    // The form becomes the window's parent.
    EXPECT_EQ(shownWindow()->parentWidget(), &form);
    hh.HHClose();
    hh.setHHShowOnTop(false);
    hh.HHDisplayContents(&form);
    // With show-on-top off the form is not used as the parent.
    EXPECT_EQ(shownWindow()->parentWidget(), nullptr);
}

TEST_F(HTMLHelpTest, KeywordAndLinkLookups)
{
    hh.setCHMFile(help);
    hh.setHHKeyword(QStringLiteral("serial"));
    hh.HHDisplayKeyword();
    EXPECT_EQ(shownWindow()->currentTopic(), QStringLiteral("/ports.htm"));

    hh.setHHKeyword(QStringLiteral("nothing"));
    hh.setHHMsgTitle(QStringLiteral("Lookup"));
    hh.setHHMsgText(QStringLiteral("There is no topic for that word."));
    // A keyword that has no topic shows the caller's own title and text.
    hh.HHDisplayKeyword();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Lookup"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("There is no topic for that word."));

    hh.setHHALink(QStringLiteral("nothing"));
    hh.setHHDefaultURL(QStringLiteral("fonts.htm"));
    // An ALink that finds nothing falls back to HHDefaultURL without a box, so the box count at
    // the end is still one.
    hh.HHDisplayALink();
    EXPECT_EQ(shownWindow()->currentTopic(), QStringLiteral("/fonts.htm"));
    hh.setHHALink(QStringLiteral("Start"));
    hh.HHDisplayALink();
    EXPECT_EQ(shownWindow()->currentTopic(), QStringLiteral("/intro.htm"));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(HTMLHelpTest, FileChecksAndTheMissingHandle)
{
    // Asking for the handle before any window exists returns 0 and shows the first of the three
    // messages below.
    EXPECT_EQ(hh.HHWndHandle(), 0);
    // A .hlp file is refused by its kind before any window opens.
    hh.setCHMFile(dir.path() + QStringLiteral("/Manual.hlp"));
    hh.HHDisplayContents();
    hh.setCHMFile(dir.path() + QStringLiteral("/Missing.chm"));
    hh.HHDisplayContents();
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("No HTML Help window handle to retrieve."),
                           dir.path() + QStringLiteral("/Manual.hlp is not a valid HTML Help file."),
                           QStringLiteral("The file ") + dir.path() +
                               QStringLiteral("/Missing.chm does not exist.\nPlease make sure the correct "
                                              "path and file name have been specified.")}));
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.title, QStringLiteral("HTML Help Class"));
        // Every box has this title and style. The style value is taken as given.
        EXPECT_EQ(box.style, 48);
    }
    EXPECT_TRUE(HtmlHelpControl::windows().empty());

    // A bare name that is not registered is looked for beside the library.
    QString bare = QStringLiteral("Library.chm");
    // A bare name that is not registered is rewritten to a path beside the test binaries, and
    // false is returned because no file is there.
    EXPECT_FALSE(hh.EnsureFileExists(bare));
    EXPECT_EQ(bare, testenv::binDir() + QStringLiteral("/Library.chm"));
    // The argument picks which file name is returned. The three values are taken as given.
    EXPECT_EQ(hh.HHSetHelpFile(1), testenv::binDir() + QStringLiteral("/Library.chm"));
    EXPECT_EQ(hh.HHSetHelpFile(2), QStringLiteral("Library.txt"));
    EXPECT_EQ(hh.HHSetHelpFile(3), QString());
}

TEST_F(HTMLHelpTest, RegisteredFilesAreFoundByTheirBareName)
{
    QString file = help;
    // HHRegister strips the folder from its argument and stores that folder, with a trailing
    // slash, under the bare name.
    hh.HHRegister(file);
    EXPECT_EQ(file, QStringLiteral("Manual.chm"));
    EXPECT_EQ(Registry::readString(HKEY_LOCAL_MACHINE, kRegistrationKey, QStringLiteral("Manual.chm")),
              dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(boxes.shown.empty());

    file = help;
    // A second registration of the same name changes nothing and shows an information box.
    hh.HHRegister(file);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("The file ") + help +
                          QStringLiteral(" is already registered.  HHRegister will not be run as no action "
                                         "need be taken.")});
    EXPECT_EQ(boxes.shown[0].style, 64);

    // The lookup ignores case. It fills the HHReg* accessors with the stored name and folder.
    EXPECT_EQ(hh.HHCheckRegistry(QStringLiteral("MANUAL.CHM")), Variant(false));
    EXPECT_EQ(hh.HHRegFileName(), QStringLiteral("Manual.chm")); // the name the file has
    EXPECT_EQ(hh.HHRegFilePath(), dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(hh.HHRegFileExists());
    // An empty name gives an empty Variant.
    EXPECT_TRUE(hh.HHCheckRegistry(QString()).isEmpty());

    // The display methods resolve the bare name and keep the full path.
    hh.setCHMFile(QStringLiteral("Manual.chm"));
    hh.HHDisplayContents();
    // The bare name is resolved through the registration and written back as the full path.
    EXPECT_EQ(hh.CHMFile(), help);
    ASSERT_NE(shownWindow(), nullptr);
    EXPECT_EQ(shownWindow()->file()->path(), help);

    file = help;
    // Unregistering also strips the folder and clears the stored name.
    hh.HHUnRegister(file);
    EXPECT_EQ(file, QStringLiteral("Manual.chm"));
    EXPECT_TRUE(hh.HHRegFileName().isEmpty());
    EXPECT_FALSE(hh.HHRegFileExists());
    boxes.shown.clear();
    // A second removal only reports that the name is not registered.
    hh.HHUnRegister(file);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("The file Manual.chm is not registered.  HHUnRegister will not be "
                                         "run as no action need be taken.")});

    // A registered file that has gone is reported as missing.
    file = help;
    hh.HHRegister(file);
    ASSERT_TRUE(QFile::remove(help));
    boxes.shown.clear();
    // The registration still exists, but its file has gone, so the lookup shows one box and
    // reports it missing.
    hh.HHCheckRegistry(QStringLiteral("Manual.chm"));
    EXPECT_FALSE(hh.HHRegFileExists());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(HTMLHelpTest, ABareNameIsNotRegistered)
{
    QString file = QStringLiteral("Manual.chm");
    // Without a folder there is nothing to store, and the key is never created.
    hh.HHRegister(file);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Cannot register Manual.chm without having a supplied path.\"")});
    HKEY key = 0;
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, kRegistrationKey, key), ERROR_FILE_NOT_FOUND);

    boxes.shown.clear();
    // A name without the .chm extension is refused before the store is read.
    EXPECT_EQ(hh.HHCheckRegistry(QStringLiteral("Manual.txt")), Variant(false));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Manual.txt is not a valid HTML Help file.")});
    EXPECT_FALSE(hh.HHRegFileExists());
}

TEST_F(HTMLHelpTest, Popups)
{
    hh.setCHMFile(help);
    // No popup type is set, so nothing is shown.
    hh.HHDisplayPopup(nullptr); // no kind chosen: nothing
    EXPECT_EQ(HtmlHelpControl::popup(), nullptr);

    hh.setHHPopupType(HH_CHM_POPUP);
    hh.setHHPopupFile(QStringLiteral("popups.txt"));
    hh.setHHPopupID(10);
    hh.setHHPopupTextFont(QStringLiteral("DejaVu Sans"));
    hh.setHHPopupTextSize(QStringLiteral("14"));
    hh.setHHPopupTextItalic(true);
    hh.setHHPopupTextColor(0x000000FF);
    hh.setHHPopupBackColor(0x00FFFFFF);
    hh.HHDisplayPopup(nullptr);
    ASSERT_NE(HtmlHelpControl::popup(), nullptr);
    EXPECT_EQ(HtmlHelpControl::popup()->text(), QStringLiteral("The first popup text."));
    // The font text lists face, size, character set and styles, separated by commas and ending in
    // a blank.
    EXPECT_EQ(HtmlHelpControl::popup()->style().font, QStringLiteral("DejaVu Sans, 14, ascii, Italic "));
    EXPECT_EQ(HtmlHelpControl::popup()->style().textColor, 0xFF);

    // After a shown popup the face and size return to their defaults; custom colours win when chosen.
    hh.setHHPopupType(HH_TEXT_POPUP);
    hh.setHHPopupText(QStringLiteral("Words of the caller"));
    hh.setHHPopupCustomColors(true);
    hh.setHHPopupCustomTextColor(0x00123456);
    hh.HHDisplayPopup(nullptr);
    EXPECT_EQ(HtmlHelpControl::popup()->text(), QStringLiteral("Words of the caller"));
    // Face and size went back to Arial 10 after the last popup was shown. The italic setting and
    // the other settings stay.
    EXPECT_EQ(HtmlHelpControl::popup()->style().font, QStringLiteral("Arial, 10, ascii, Italic "));
    // With custom colours on, the custom text colour replaces HHPopupTextColor.
    EXPECT_EQ(HtmlHelpControl::popup()->style().textColor, 0x00123456);

    hh.setHHPopupFile(QStringLiteral("popups.htm"));
    hh.setHHPopupType(HH_CHM_POPUP);
    // A .htm file cannot serve as a popup text source.
    hh.HHDisplayPopup(nullptr);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("The file specified as the text popup source, 'popups.htm', is not "
                                         "a valid popup file.")});

    hh.setHHPopupType(HH_RESOURCE_POPUP);
    try {
        // A resource popup throws instead of showing a box. The number is taken as given.
        hh.HHDisplayPopup(nullptr);
        FAIL() << "a resource popup needs string resources";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), 326);
    }
}

TEST_F(HTMLHelpTest, ContextHelpModeNeedsAWindow)
{
    // Context help needs a widget, so a null one throws.
    EXPECT_THROW(hh.HHInvokeWhatsThisHelp(nullptr), ComError);
    QWidget form;
    hh.HHInvokeWhatsThisHelp(&form);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode is application-wide, so it is left here to keep later tests clear of it.
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(HTMLHelpTest, VersionsAreTheLibrarysOwn)
{
    // Every version comes from fixed values the library reports, not from the system.
    EXPECT_EQ(hh.HHVersion(), QStringLiteral("4.74.8702.00"));
    EXPECT_EQ(hh.HHFriendlyName(), QStringLiteral("1.3"));
    EXPECT_EQ(hh.IEVersion(), QStringLiteral("5.50.3825.1300"));
    EXPECT_EQ(hh.IEFriendlyName(), QStringLiteral("5.5 Platform Preview"));

    // Compared number by number: "5.0.2717.2000" is reached, though it sorts after as text.
    EXPECT_TRUE(hh.HHVerifyMinConfig(HH_1_0, IE_3_0));
    EXPECT_TRUE(hh.HHVerifyMinConfig(HH_1_3, IE_5_0C));
    EXPECT_TRUE(hh.HHVerifyMinConfig(HH_1_3, IE_5_5_PLAT_PREV));

    // An unknown version value fails the check and turns the friendly name to "unknown".
    EXPECT_FALSE(hh.HHVerifyMinConfig(static_cast<HHVersion>(99), IE_3_0));
    EXPECT_EQ(hh.HHFriendlyName(), QStringLiteral("unknown"));
    // Reading the version looks it up again, which restores the friendly name.
    EXPECT_EQ(hh.HHVersion(), QStringLiteral("4.74.8702.00")); // reading the version asks again
    EXPECT_EQ(hh.HHFriendlyName(), QStringLiteral("1.3"));
    EXPECT_FALSE(hh.HHVerifyMinConfig(HH_1_0, static_cast<IEVersion>(3)));
    EXPECT_TRUE(boxes.shown.empty());

    // Major is the high word of ms, and minor is its low word printed as a signed two-digit
    // number. Build and revision come from ls. For example, 518<<16|5 gives "518.05". When ls's
    // high word is 0, only the low word is printed, in four digits, as in 7 giving "0007" and 0
    // giving "0000". A minor of 0xFFFF is read as -1 and printed as "-01".
    const std::vector<std::tuple<uint32_t, uint32_t, const char*>> texts = {
        {(4u << 16) | 74u, 8702u << 16, "4.74.8702.00"},
        {(5u << 16) | 0u, 518u << 16 | 5u, "5.00.518.05"},
        {(1u << 16) | 2u, 7u, "1.02.0007"},
        {(1u << 16) | 0xFFFFu, 0, "1.-01.0000"},
    };
    for (const auto& [ms, ls, text] : texts)
        EXPECT_EQ(HTMLHelp::FileVersionText(ms, ls), QLatin1String(text));
}

TEST(HTMLHelpInstalled, WhenTheLibraryIsRegistered)
{
    FakeSysfs store;
    HTMLHelp hh;
    // A fresh store has no library entry, so HHInstalled is false until RegisteredLibrary adds
    // one.
    EXPECT_FALSE(hh.HHInstalled());
    RegisteredLibrary library;
    EXPECT_TRUE(hh.HHInstalled());
}

} // namespace
