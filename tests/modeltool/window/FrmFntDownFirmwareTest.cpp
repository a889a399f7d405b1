/*
 * Starts the firmware wizard from the setup window's Start button against a fake printer on COM1.
 * The tests check that the wizard runs modal over the window and ignores a second start, and that
 * a direct update sends the package's files and ends with the U command. The fixture writes a
 * language file that maps ids 1000 to 1031, 4000 to 4600 and 5000 to 5015 to T-prefixed texts,
 * stores a test token and sets the printer's replies to UDC and UV. A test can install a page
 * runner to answer each wizard page, and TearDown clears it.
 */
#include "CommandsFixture.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/firmware/FirmwareWizardPage.h"
#include "modeltool/firmware/FupdWiz0.h"
#include "support/FirmwareRecords.h"
#include "support/ZipPackage.h"

#include <QApplication>

namespace {

// The wizard started from the window's Start button, on a printer on COM1.
class FirmwareStartTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        testenv::LanguageTexts texts;
        for (int id = 1000; id <= 1031; ++id)
            texts[id] = QStringLiteral("T%1").arg(id);
        for (int id = 4000; id <= 4600; ++id)
            texts[id] = QStringLiteral("T%1").arg(id);
        for (int id = 5000; id <= 5015; ++id)
            texts[id] = QStringLiteral("T%1").arg(id);
        testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), texts}});
        ASSERT_TRUE(firmwaretest::storeTestToken());
        printer.setReply("UDC", "NA\r\n");
        // A 300 dpi printer of the current generation: its packages are the "5-318646" ones.
        printer.setReply("UV", "5-318642-01,6.20");
        Globals::UsbEquipped = true;
    }
    void TearDown() override
    {
        // Clearing the page runner keeps one test's page script from answering pages in the next
        // test.
        FirmwareWizard::setPageRunner(nullptr);
        SetupTest::TearDown();
    }
};

} // namespace

TEST_F(FirmwareStartTest, TheWizardIsModalOverTheWindowAndEndsWithTheWindowEnabled)
{
    auto window = setupWindow(QStringLiteral("COM1:"));
    bool checked = false;
    // The single shot fires once the wizard's modal loop is running, so the check sees the first
    // page as the active modal widget; pressing Cancel on it ends the loop and lets the outer
    // click return.
    QTimer::singleShot(0, window.get(), [&] {
        auto* page = qobject_cast<FupdWiz0*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        checked = true;
        EXPECT_TRUE(page->isModal());
        EXPECT_EQ(page->parentWidget(), window.get());
        // A second start while the wizard runs opens nothing.
        Ctl::click(window->btStart);
        EXPECT_EQ(QApplication::activeModalWidget(), page);
        page->btCancel->click();
    });
    Ctl::click(window->btStart);
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(FirmwareWizard::isRunning());
    // Before Cancel, only a line break and the UDC query reached the printer.
    EXPECT_EQ(printer.received(), QByteArray("\r\nUDC\r\n"));
}

TEST_F(FirmwareStartTest, ADirectUpdateEndsWithUThroughTheWindowsCommandLine)
{
    const QByteArray board(900, 'b'), boot(300, 'o');
    QDir(folder.path()).mkdir(QStringLiteral("Firmware"));
    ZipPackage package;
    package.add("Ver_info.txt", "6.02").add("boardfirm.bin", board).add("bootload.bin", boot);
    ASSERT_TRUE(package.writeTo(folder.filePath(QStringLiteral("Firmware/5-318646-02.ufz"))));
    auto window = setupWindow(QStringLiteral("COM1:"));
    QStringList pages;
    // The runner replaces showing each page: it records the page's name, ticks the direct option
    // on the first page, and presses Next when it is enabled, else Finish.
    FirmwareWizard::setPageRunner([&](FirmwareWizardPage& page) {
        pages << page.objectName();
        if (auto* start = qobject_cast<FupdWiz0*>(&page))
            start->ChkDirect->click();
        (page.btNext->isEnabled() ? page.btNext : page.btFinish)->click();
    });
    Ctl::click(window->btStart);
    EXPECT_EQ(pages, (QStringList{"FupdWiz0", "FupdWiz1", "FupdWiz2", "FupdWiz4"}));
    // The printer's log must end with the 300-byte boot image followed by U and a line end;
    // waiting for at least 100 bytes gives the transfer time to arrive before the tail is checked.
    const QByteArray tail = boot + "U\r\n";
    ASSERT_TRUE(printer.waitForBytes(100, std::chrono::seconds(5)));
    EXPECT_TRUE(printer.received().endsWith(tail));
    EXPECT_TRUE(window->isEnabled());
    // The window's transfer controls are back after the command line's busy time.
    EXPECT_TRUE(window->btStart->isEnabled());
    EXPECT_TRUE(window->cmbFmwPort->isEnabled());
}
