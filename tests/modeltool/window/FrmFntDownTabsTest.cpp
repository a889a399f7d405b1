/*
 * Checks how switching pages of the tab control sets which named controls the Tab key stops at,
 * when the firmware wizard can start, and what the first return to the Setup page does. tabStops
 * collects stops from the widget tree. Each test drives page changes with Ctl::setTab on a
 * fixture-loaded window and compares stops or the window's flags and memory-refresh count. One
 * test swaps in a throwing font-port handler to show how start-up recovers from a late error.
 */
#include "MainWindowFixture.h"
#include "platform/devices/PortMap.h"
#include "support/SimulatedPrinter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <set>

namespace {

using TabTest = MainWindowTest;

// The named controls of the window that the Tab key stops at.
std::set<std::string> tabStops(const FrmFntDown& window)
{
    std::set<std::string> stops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty())
            continue;
        // A widget counts only if the window's lookup by name and Index returns this same widget,
        // so unnamed or unregistered children drop out. Array members get their index appended, as
        // in CmbGF0.
        const QVariant index = w->property("Index");
        if (window.control(w->objectName(), index.isValid() ? index.toInt() : -1) != w)
            continue;
        // Only the focus policy is read, so disabled or hidden controls still count as stops here.
        if (w->focusPolicy() & Qt::TabFocus)
            stops.insert(w->objectName().toStdString() + (index.isValid() ? std::to_string(index.toInt()) : ""));
    }
    return stops;
}

} // namespace

TEST_F(TabTest, EachPageGivesTabStopsOnlyToItsOwnControls)
{
    auto window = loadedWindow();
    const std::vector<std::set<std::string>> expected = {
        {"LstFnt", "LstStyle", "LstSize", "cmbUnit", "LstWidth", "ChStrKOut", "ChUnderLine", "TxtText", "CmbFCodePage",
         "btSelect", "CmbGF0", "ChkGF0", "Option10", "CmbGF1", "ChkGF1", "Option11", "cmbRange", "BtClose", "btHelp"},
        {"BtDel", "btProperties", "btStore", "btLoad", "BtDownload", "btCancel", "BtClose", "btHelp"},
        {"btStart", "BtClose", "btHelp"},
        {"Text1", "ChkMemCart", "ChkMem", "btGet", "btLbFonts", "btLbImages", "btLbLayouts", "btLbTest", "cmbLanguage",
         "cmbFmwPort", "cmbFontPort", "cmbTgPrinter", "btDelFonts", "btDelImages", "btDelLayouts", "BtClose", "btHelp"},
        {"BtClose", "btHelp"},
    };
    // Start-up leaves the Setup page's stops in force.
    EXPECT_EQ(tabStops(*window), expected[FrmFntDown::PageSetup]);
    // Visited out of numeric order and ending on Setup, so each page is reached from a different
    // page than in a plain walk.
    for (int page : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(page);
        Ctl::setTab(window->SSTab1, page);
        EXPECT_EQ(tabStops(*window), expected[page]);
    }
}

TEST_F(TabTest, TheWizardStartsOnlyWithAFirmwarePortAndCurrentFirmware)
{
    SimulatedPrinter printer;
    // COM1 is mapped to the simulated printer so the window finds a firmware port.
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    auto window = loadedWindow();
    // Hidden beforehand so the test sees the page switch make it visible again.
    window->Frame7->setVisible(false);

    Globals::OldFirmware = 1;
    Ctl::setTab(window->SSTab1, FrmFntDown::PageFirmware);
    EXPECT_FALSE(window->Frame7->isHidden());
    EXPECT_TRUE(window->Frame7->isEnabled());
    // Old firmware keeps the start button off even though a firmware port exists.
    EXPECT_FALSE(window->btStart->isEnabled());

    Globals::OldFirmware = 0;
    // Leaving the page and coming back runs the switch again, now with current firmware.
    Ctl::setTab(window->SSTab1, FrmFntDown::PageAbout);
    Ctl::setTab(window->SSTab1, FrmFntDown::PageFirmware);
    EXPECT_TRUE(window->btStart->isEnabled());

    // No firmware port at all: the wizard would have nowhere to send the firmware.
    PortMap::setExplicit(QStringLiteral("COM1"), folder.filePath(QStringLiteral("gone")));
    // Released before the second window loads, so that window starts from the changed port
    // mapping.
    MyCommon::ReleaseAppInfo();
    auto portless = loadedWindow();
    Ctl::setTab(portless->SSTab1, FrmFntDown::PageFirmware);
    EXPECT_FALSE(portless->btStart->isEnabled());
}

TEST_F(TabTest, TheFirstReturnToSetupOnlyTurnsPortErrorsOn)
{
    auto window = loadedWindow();
    EXPECT_EQ(window->SSTab1->currentIndex(), FrmFntDown::PageSetup);
    // Start-up lands on Setup with port errors still off.
    EXPECT_FALSE(window->ShowPortErrors);

    Ctl::setTab(window->SSTab1, FrmFntDown::PageFontSelection);
    Ctl::setTab(window->SSTab1, FrmFntDown::PageSetup);
    EXPECT_TRUE(window->ShowPortErrors);
    EXPECT_FALSE(window->SetupTabFirstVisit);
    // The first return only sets the flags; the memory display is not refreshed.
    EXPECT_EQ(window->displayMemCalls, 0);

    Ctl::setTab(window->SSTab1, FrmFntDown::PageAbout);
    Ctl::setTab(window->SSTab1, FrmFntDown::PageSetup);
    // Each later return to Setup refreshes the memory once.
    EXPECT_EQ(window->displayMemCalls, 1);
}

TEST_F(TabTest, AnErrorLateInStartUpShowsItAndOpensTheFirstPage)
{
    TestWindow window;
    // The font-port click runs during Load, so this throw lands late in start-up.
    window.fontPortClick = [] { throw ComError(ErrorNumbers::InvalidProcedureCall, QString(), QStringLiteral("Bad")); };
    window.Load();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box text joins error number 5 and the message "Bad".
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("5   Bad"));
    EXPECT_EQ(boxes.shown[0].style, 16);
    // After the error the first page is current and its stops are in force, not Setup's.
    EXPECT_EQ(window.SSTab1->currentIndex(), FrmFntDown::PageFontSelection);
    EXPECT_TRUE(window.ShowPortErrors);
    EXPECT_FALSE(window.SetupTabFirstVisit);
    EXPECT_TRUE(window.LstFnt->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(window.btGet->focusPolicy() & Qt::TabFocus);

    // Coming back to the Setup page refreshes the memory at once.
    Ctl::setTab(window.SSTab1, FrmFntDown::PageSetup);
    EXPECT_EQ(window.displayMemCalls, 1);
}
