/*
 * Drives the firmware download wizard against a simulated printer on COM1, with a fake clock, fake
 * message boxes and a generated language file in which every text reads "T" plus its id. Because
 * of that file, an expected caption names the id the page looked up. A page runner set in SetUp
 * records each page the wizard shows and runs the next script queued with then() for that page's
 * object name. The scripts click buttons and check widgets. run() builds a FirmwareWizard on
 * TestHost, and the tests compare the pages visited, the bytes the printer received, the message
 * texts and the time of the end command.
 */
#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/firmware/FupdWiz0.h"
#include "modeltool/firmware/FupdWiz1.h"
#include "modeltool/firmware/FupdWiz2.h"
#include "modeltool/firmware/FupdWiz4.h"
#include "modeltool/forms/FileListBox.h"
#include "modeltool/link/TPortIO.h"
#include "platform/devices/PortMap.h"
#include "platform/system/Clock.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/FirmwareRecords.h"
#include "support/RegisteredLibrary.h"
#include "support/SimulatedPrinter.h"
#include "support/TestApplication.h"
#include "support/TestLanguageFile.h"
#include "support/TestModel.h"
#include "support/ZipPackage.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace std::chrono_literals;
using Cartridge = SimulatedPrinter::Cartridge;

using namespace firmwaretest;

namespace {

// The window the wizard is started from: it sends its command lines to the port as the main window does and
// notes when.
class TestHost : public FirmwareHost {
public:
    QWidget* FirmwareHostWindow() override { return &window; }
    QString FirmwarePort() const override { return port; }
    // The time is stamped before the port is opened, so a command whose port fails still counts.
    // The command goes out as Latin-1 plus CRLF, and the port is closed after the write whether or
    // not the write worked.
    bool SendFirmwareCommand(const QString& portText, const QString& command) override
    {
        commandTimes.push_back(Clock::instance().now());
        TPortIO io;
        io.setPortName(portText);
        if (io.OpenPort(false, 1000) != 0)
            return false;
        const QByteArray line = command.toLatin1() + "\r\n";
        const bool sent = io.WritePort(line, int32_t(line.size())) == 0;
        io.ClosePort();
        return sent;
    }
    void ShowFirmwareHelp() override { ++helps; }

    QWidget window;
    // The port the wizard pages are given; the failure and held-port tests change it.
    QString port = QStringLiteral("COM1:");
    // One entry per SendFirmwareCommand call; the end-to-end tests expect exactly one (the "U"
    // command), and the failure tests expect none.
    std::vector<std::chrono::steady_clock::time_point> commandTimes;
    int helps = 0;
};

// Every write of an image (anything longer than a record) fails, as a line that stops taking data does.
class FailingPort : public TPortIO {
public:
    // Writes of up to 100 bytes go to the real port, so the cartridge query and record headers
    // still reach the printer; only the image writes fail with -2.
    int32_t WritePort(const QByteArray& packet, int32_t length) override
    {
        return length > 100 ? -2 : TPortIO::WritePort(packet, length);
    }
};

class FirmwareWizardTest : public ::testing::Test {
protected:
    using Script = std::function<void(FirmwareWizardPage&)>;

    void SetUp() override
    {
        // Each test starts with a USB-equipped printer of a fixed identity, COM1 mapped to the
        // simulated printer reporting no cartridge, and an empty Firmware folder in the program
        // folder.
        TestApplication::ensure();
        ModelParams::install(TestModelParams());
        ModelParams::setProgramFolder(folder.path());
        ASSERT_TRUE(storeTestToken());
        useLanguageWithout({});
        Globals::AppTitle = QStringLiteral("Title");
        Globals::UsbEquipped = true;
        Globals::PrinterIdent = QStringLiteral("5-318646-06,6.01");
        PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
        printer.setCartridge(Cartridge::NotAvailable);
        QDir(folder.path()).mkdir(QStringLiteral("Firmware"));
        // Scripts are used up in order per page name, so a page shown twice runs its second queued
        // script the second time; a page with no script left is only recorded.
        FirmwareWizard::setPageRunner([this](FirmwareWizardPage& page) {
            pages << page.objectName();
            const auto step = scripts.find(page.objectName());
            if (step != scripts.end() && !step->second.empty()) {
                const Script script = step->second.front();
                step->second.erase(step->second.begin());
                script(page);
            }
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, and the port factory may still point at FailingPort,
        // so both are reset before the next test.
        FirmwareWizard::setPageRunner(nullptr);
        MyCommon::ReleaseAppInfo();
        TPortIO::installFactory(nullptr);
    }

    // The language file: text "T<id>" for each id the pages use, except those in missing.
    void useLanguageWithout(const std::set<int>& missing)
    {
        // Every id in 1000–1030 and 4000–4600 gets "T<id>", so "T4017" in an expectation means the
        // page used id 4017; removing ids shows what a page falls back to.
        testenv::LanguageTexts texts;
        for (int id = 1000; id <= 1030; ++id)
            texts[id] = QStringLiteral("T%1").arg(id);
        for (int id = 4000; id <= 4600; ++id)
            texts[id] = QStringLiteral("T%1").arg(id);
        for (int id : missing)
            texts.erase(id);
        const QString file = folder.filePath(QStringLiteral("Vorn.txt"));
        testenv::writeLanguageFile(file, {{QStringLiteral("English"), texts}});
        ASSERT_TRUE(MyCommon::AppInfo().MakeDoc(file));
        MyCommon::AppInfo().ChangeLanguage(QStringLiteral("English"));
    }

    QString firmwareFolder() const { return folder.filePath(QStringLiteral("Firmware")); }

    // A package of the 300-dpi printer in the firmware folder.
    QString addPackage(const QString& name, const ZipPackage& package)
    {
        // The path is returned so a test can refer to the package; the name's digits decide which
        // printer resolution lists it.
        const QString path = QDir(firmwareFolder()).filePath(name);
        EXPECT_TRUE(package.writeTo(path));
        return path;
    }
    ZipPackage goodPackage(const QByteArray& notes = "Version 6.02") const
    {
        ZipPackage package;
        package.add("Ver_info.txt", notes).add("cardfirm.bin", card).add("boardfirm.bin", board).add("bootload.bin", boot);
        return package;
    }

    void run(FirmwareWizard::Page first = FirmwareWizard::Page::Start)
    {
        // A fresh wizard is built for every run; afterwards it must not report running, and the
        // host window must be enabled again.
        FirmwareWizard wizard(host);
        wizard.Run(first);
        EXPECT_FALSE(FirmwareWizard::isRunning());
        EXPECT_TRUE(host.window.isEnabled());
    }

    // Script steps.
    void then(const char* page, Script step) { scripts[QString::fromLatin1(page)].push_back(std::move(step)); }
    static void click(QAbstractButton* button) { button->click(); }

    // Only the texts are compared in most tests; the few that care about the style read
    // boxes.shown directly.
    std::vector<QString> shownTexts() const
    {
        std::vector<QString> texts;
        for (const auto& box : boxes.shown)
            texts.push_back(box.text);
        return texts;
    }

    // Declared first so QApplication exists before TestHost's QWidget and any other widget member,
    // since members are built in declaration order.
    struct Application {
        Application() { TestApplication::ensure(); }
    } application; // before any widget
    RegisteredLibrary library;
    QTemporaryDir folder;
    FakeMessageBox boxes;
    FakeClock clock{100ms};
    SimulatedPrinter printer;
    TestHost host;
    QStringList pages;
    std::map<QString, std::vector<Script>> scripts;
    // These sizes feed the expected record headers and the progress figures; board 1300 plus boot
    // 600 gives the 1900 bytes of a direct download.
    const QByteArray card = image(700, 'c'), board = image(1300, 'B'), boot = image(600, 'z');
};

} // namespace

TEST_F(FirmwareWizardTest, TheCartridgeQueryReadsStatusAndReport)
{
    struct Case {
        const char* name;
        QByteArray reply;
        bool offered;
        QString text;
        std::vector<QString> messages;
    };
    const QString crlf = QStringLiteral("\r\n");
    // The first two cases return a fixed text. In the rest, the status line is dropped, and the
    // report lines follow, padded with empty lines to four, each ending in CRLF. With six report
    // lines only the first four are kept, and T1011 is shown.
    const Case cases[] = {
        {"no cartridge", SimulatedPrinter::cartridgeReply(Cartridge::NotAvailable), false, "T4017", {}},
        {"empty cartridge", SimulatedPrinter::cartridgeReply(Cartridge::Empty), true, "T4018", {}},
        {"report", SimulatedPrinter::cartridgeReply(Cartridge::Report, {"Flash 1024K", "Free 512K"}), true,
         "Flash 1024K" + crlf + "Free 512K" + crlf + crlf + crlf,
         {}},
        {"lower-case na is a report", "na\r\nx\r\n", true, "x" + crlf + crlf + crlf + crlf, {}},
        // Six lines fit; a seventh makes the reply invalid, after what fitted was taken.
        {"too many lines", SimulatedPrinter::cartridgeReply(Cartridge::Report, {"1", "2", "3", "4", "5", "6"}), true,
         "1" + crlf + "2" + crlf + "3" + crlf + "4" + crlf,
         {"T1011"}},
        {"silence", QByteArray(), true, crlf + crlf + crlf + crlf, {}},
    };
    // The start page is built directly here, outside Run, so GetCartridgeInfo can be called with
    // any port.
    FirmwareWizard wizard(host);
    FupdWiz0 page(wizard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.clearReceived();
        boxes.shown.clear();
        // An empty reply makes the printer stay silent rather than answer with nothing, which
        // tests the no-reply path.
        printer.setSilent(c.reply.isEmpty());
        printer.setReply("UDC", c.reply);
        QString text;
        EXPECT_EQ(page.GetCartridgeInfo(QStringLiteral("COM1:"), text), c.offered);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(shownTexts(), c.messages);
        // Each query sends the same CRLF, UDC, CRLF, whatever the printer answers.
        EXPECT_EQ(printer.received(), QByteArray("\r\nUDC\r\n"));
    }
    printer.setSilent(false);

    // A parallel port is not asked; nor is a held port, which gets its fixed report.
    printer.clearReceived();
    QString text;
    // A parallel port gets T4019 and is treated as having a cartridge without being asked.
    EXPECT_TRUE(page.GetCartridgeInfo(QStringLiteral("LPT1:"), text));
    EXPECT_EQ(text, "T4019" + crlf);
    // Both the held port and the current port are COM1 here, and the reply is a fixed English
    // text, not one from the language file.
    Globals::SetHeldPort(QStringLiteral("COM1:"));
    Globals::CurrentPort = QStringLiteral("COM1:");
    EXPECT_TRUE(page.GetCartridgeInfo(QStringLiteral("COM1:"), text));
    EXPECT_EQ(text, "No info availabe" + crlf + "Another application (driver) holds port" + crlf + crlf + crlf);
    EXPECT_TRUE(printer.received().isEmpty());

    // A port that does not open.
    Globals::SpooledCom.clear();
    boxes.shown.clear();
    // COM7 has no mapping, so it does not open: T1007 is shown, yet the call still returns true.
    EXPECT_TRUE(page.GetCartridgeInfo(QStringLiteral("COM7:"), text));
    EXPECT_EQ(shownTexts(), std::vector<QString>{"T1007"});
}

TEST_F(FirmwareWizardTest, TheStartPageOffersTheMethodsThePrinterAllows)
{
    // The report contains markup so the check below can show that it is displayed as plain text.
    printer.setCartridge(Cartridge::Report, {"Flash <b>1024K</b>"});
    Globals::CartridgeMemory = true;
    then("FupdWiz0", [&](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz0&>(p);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("T4100"));
        EXPECT_TRUE(page.ChkCartridge->isEnabled());
        EXPECT_FALSE(page.btNext->isEnabled());
        EXPECT_FALSE(page.btBack->isEnabled());
        EXPECT_FALSE(page.btFinish->isEnabled());
        EXPECT_EQ(page.Text1->text(), QStringLiteral("T4007"));
        // Ticking the cartridge option sets CartridgeMode and enables Next; before that, Next,
        // Back and Finish are all off.
        click(page.ChkCartridge);
        EXPECT_TRUE(Globals::CartridgeMode);
        EXPECT_TRUE(page.btNext->isEnabled());
        // The printer's report as it came, never as markup.
        EXPECT_EQ(page.Text2->toPlainText(), QStringLiteral("Flash <b>1024K</b>\n\n\n\n"));
        // Once a method is chosen, Text1 shows the printer's identity in place of T4007.
        EXPECT_EQ(page.Text1->text(), Globals::PrinterIdent);
        // The two options exclude each other, and unticking the one that is set leaves nothing
        // chosen.
        click(page.ChkDirect);
        EXPECT_FALSE(page.ChkCartridge->isChecked());
        EXPECT_FALSE(Globals::CartridgeMode);
        click(page.ChkDirect); // unticked again: nothing chosen
        EXPECT_FALSE(page.btNext->isEnabled());
        // Help goes to the host window, which counts it in helps.
        click(page.btHelp);
        click(page.btCancel);
    });
    run();
    EXPECT_EQ(pages, QStringList{"FupdWiz0"});
    EXPECT_EQ(host.helps, 1);

    // Without a declared cartridge, or when the printer has none, there is no cartridge download.
    for (bool declared : {false, true}) {
        SCOPED_TRACE(declared);
        Globals::CartridgeMemory = declared;
        printer.setCartridge(declared ? Cartridge::NotAvailable : Cartridge::Empty);
        then("FupdWiz0", [](FirmwareWizardPage& p) {
            EXPECT_FALSE(static_cast<FupdWiz0&>(p).ChkCartridge->isEnabled());
            click(p.btCancel);
        });
        run();
    }
}

// A text the language lacks leaves that caption as designed; the rest of the page loads as ever.
TEST_F(FirmwareWizardTest, APageLoadsWhenATextIsMissing)
{
    // Without 4100 and 4004, the title and the direct-download option keep their designed
    // captions; without 4014, Label1 falls back to 4003.
    useLanguageWithout({4100, 4004, 4014});
    Globals::CartridgeMemory = true;
    printer.setCartridge(Cartridge::Empty);
    then("FupdWiz0", [&](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz0&>(p);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Firmware Download Wizard"));
        EXPECT_EQ(page.ChkDirect->text(), QStringLiteral("Direct download"));
        EXPECT_EQ(page.ChkCartridge->text(), QStringLiteral("T4002"));
        EXPECT_EQ(page.Label1->text(), QStringLiteral("T4003")); // its Tag's text; the longer one lacks 4014
        EXPECT_EQ(page.Text1->text(), QStringLiteral("T4007"));
        EXPECT_FALSE(page.btNext->isEnabled());
        EXPECT_FALSE(page.ChkDirect->isChecked());
        EXPECT_TRUE(page.ChkCartridge->isEnabled());
        // The empty cartridge's text is kept in Globals::CartridgeInfo for the later pages.
        EXPECT_EQ(Globals::CartridgeInfo.toText(), QStringLiteral("T4018"));
        click(page.btCancel);
    });
    run();
    EXPECT_EQ(pages, QStringList{"FupdWiz0"});
    // The query is still sent once, even though texts are missing.
    EXPECT_EQ(printer.received(), QByteArray("\r\nUDC\r\n"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FirmwareWizardTest, ThePackagePageListsThePackagesOfTheResolution)
{
    addPackage(QStringLiteral("5-318641-01.ufz"), goodPackage("for 203 dpi"));
    addPackage(QStringLiteral("5-318646-02.ufz"), goodPackage("<h1>for 300 dpi</h1>"));
    addPackage(QStringLiteral("5-318646-01.UFZ"), goodPackage("older"));
    addPackage(QStringLiteral("other.ufz"), goodPackage("other"));
    struct Case {
        int16_t dpi;
        QStringList listed;
        QString notes;
    };
    // 200 dpi lists only the 318641 package. A dpi of 0 lists the same packages as 300, the ".UFZ"
    // name is accepted and sorted first, and other.ufz is never listed. The first package's notes
    // are shown at once.
    const Case cases[] = {
        {200, {"5-318641-01.ufz"}, "for 203 dpi"},
        {300, {"5-318646-01.UFZ", "5-318646-02.ufz"}, "older"},
        {0, {"5-318646-01.UFZ", "5-318646-02.ufz"}, "older"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Globals::PrinterDpi = c.dpi;
        then("FupdWiz1", [&](FirmwareWizardPage& p) {
            auto& page = static_cast<FupdWiz1&>(p);
            QStringList listed;
            for (int i = 0; i < page.File1->count(); ++i)
                listed << page.File1->item(i)->text();
            EXPECT_EQ(listed, c.listed);
            EXPECT_EQ(page.RichTextBox1->toPlainText(), c.notes);
            EXPECT_TRUE(page.btNext->isEnabled());
            if (c.dpi == 300) {
                // Picking the second entry loads that package's notes in place of the first one's.
                page.File1->setListIndex(1);
                // Notes are plain text, whatever they look like.
                EXPECT_EQ(page.RichTextBox1->toPlainText(), QStringLiteral("<h1>for 300 dpi</h1>"));
            }
            click(page.btCancel);
        });
        run(FirmwareWizard::Page::Package);
    }
    // The page stores the folder it listed, so later pages read packages from it.
    EXPECT_EQ(MyCommon::FirmwareFolder, firmwareFolder());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FirmwareWizardTest, ThePackagePageWithoutFolderPackagesOrNotes)
{
    // No firmware folder: the program's folder is listed and kept.
    QDir(firmwareFolder()).removeRecursively();
    // The program folder holds no packages, so the list is empty, T1019 replaces the notes, and
    // Next stays off.
    then("FupdWiz1", [](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz1&>(p);
        EXPECT_EQ(page.File1->count(), 0);
        EXPECT_EQ(page.RichTextBox1->toPlainText(), QStringLiteral("T1019"));
        EXPECT_FALSE(page.btNext->isEnabled());
        click(page.btCancel);
    });
    run(FirmwareWizard::Page::Package);
    EXPECT_EQ(MyCommon::FirmwareFolder, folder.path());

    // A package without notes shows the unzip code; the notes box and Next keep what they had.
    MyCommon::FirmwareFolder.clear();
    // The cleared FirmwareFolder and the recreated Firmware folder make the page search again,
    // instead of reusing the folder from the run above.
    QDir(folder.path()).mkdir(QStringLiteral("Firmware"));
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage("first"));
    ZipPackage noNotes;
    noNotes.add("boardfirm.bin", board).add("bootload.bin", boot);
    addPackage(QStringLiteral("5-318646-02.ufz"), noNotes);
    then("FupdWiz1", [&](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz1&>(p);
        // The package without notes raises an unzip message; the notes box and Next keep what the
        // first package gave them.
        page.File1->setListIndex(1);
        EXPECT_EQ(page.RichTextBox1->toPlainText(), QStringLiteral("first"));
        EXPECT_TRUE(page.btNext->isEnabled());
        click(page.btCancel);
    });
    run(FirmwareWizard::Page::Package);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message starts with the unzip result code and uses style 0.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral(" 4 "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].style, 0);
}

// A package that cannot be sent never reaches the download page.
TEST_F(FirmwareWizardTest, NextStaysOnThePackagePageWhenTheImagesAreNotAllThere)
{
    struct Case {
        const char* name;
        QByteArray package;
        bool cartridge;
        QString message;
    };
    ZipPackage noBoot, noCard;
    noBoot.add("Ver_info.txt", "v").add("boardfirm.bin", board);
    noCard.add("Ver_info.txt", "v").add("boardfirm.bin", board).add("bootload.bin", boot);
    // Each message is T1022, two spaces, the missing image's name, a space and T1023; the card
    // image is only needed when CartridgeMode is set.
    const Case cases[] = {
        {"no boot image", noBoot.bytes(), false, "T1022  bootload.bin T1023"},
        {"no card image for a cartridge", noCard.bytes(), true, "T1022  cardfirm.bin T1023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run starts at the package page, so CartridgeMode is set directly rather than through
        // the start page.
        Globals::CartridgeMode = c.cartridge;
        boxes.shown.clear();
        pages.clear();
        const QString path = QDir(firmwareFolder()).filePath(QStringLiteral("5-318646-01.ufz"));
        // The same path is written each time, so each case's package replaces the last one.
        ASSERT_TRUE(ZipPackage::writeFile(path, c.package));
        then("FupdWiz1", [](FirmwareWizardPage& p) {
            click(p.btNext);
            // Next is refused while the page stays loaded, and the run never reaches FupdWiz2.
            EXPECT_FALSE(p.unloaded());
            click(p.btCancel);
        });
        run(FirmwareWizard::Page::Package);
        EXPECT_EQ(pages, QStringList{"FupdWiz1"});
        EXPECT_EQ(shownTexts(), std::vector<QString>{c.message});
    }
}

TEST_F(FirmwareWizardTest, ADirectUpdateEndToEnd)
{
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    std::chrono::steady_clock::time_point finalPageAt;
    // The start page needs a method ticked before Next works; the direct method skips the
    // cartridge image.
    then("FupdWiz0", [](FirmwareWizardPage& p) {
        click(static_cast<FupdWiz0&>(p).ChkDirect);
        click(p.btNext);
    });
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [&](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz2&>(p);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("T4300"));
        EXPECT_TRUE(page.Frame1->isVisibleTo(&page));
        EXPECT_EQ(page.Label1[9]->text(), QStringLiteral("T4214"));
        // The label joins two texts with a space.
        EXPECT_EQ(page.Label1[11]->text(), QStringLiteral("T4216 T4217"));
        EXPECT_EQ(page.lbFirmware->text(), QStringLiteral("5-318646-01.ufz"));
        EXPECT_EQ(page.lbFmwPort->text(), QStringLiteral("COM1:"));
        EXPECT_FALSE(page.imgCartridgeSwitchNormal->isVisibleTo(&page));
        click(page.btNext);
        // Clicking Next runs the whole download before returning, so the component label already
        // reads Done here.
        EXPECT_EQ(page.lComponent->text(), QStringLiteral("Done"));
    });
    then("FupdWiz4", [&](FirmwareWizardPage& p) {
        // The fake clock gives the time the final page appears, which is compared with the "U"
        // command below.
        finalPageAt = Clock::instance().now();
        auto& page = static_cast<FupdWiz4&>(p);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("T4400"));
        EXPECT_EQ(page.Label1[1]->text(), QStringLiteral("T4402 T4403"));
        EXPECT_EQ(page.Label1[4]->text(), QStringLiteral("    - T4405\r\n"));
        EXPECT_FALSE(page.btNext->isEnabled());
        EXPECT_FALSE(page.btBack->isEnabled());
        EXPECT_EQ(page.btFinish->text(), QStringLiteral("&Finish"));
        click(page.btFinish);
    });
    run();
    EXPECT_EQ(pages, (QStringList{"FupdWiz0", "FupdWiz1", "FupdWiz2", "FupdWiz4"}));
    // The query from the start page comes first, then the wake-up bytes, each image after its own
    // record header (board as gA, boot as hB, with no card image), and last the host's "U"
    // command.
    const QByteArray expected =
        "\r\nUDC\r\n" + wakeUp + rec("gA", board.size()) + board + rec("hB", boot.size()) + boot + "U\r\n";
    ASSERT_TRUE(printer.waitForBytes(expected.size(), 5s));
    EXPECT_EQ(printer.received(), expected);
    // The confirmation joins three texts with CRLFs and uses style 33; T1024 follows the download.
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"T1027\r\nT1028\r\n\r\nT1003", "T1024"}));
    EXPECT_EQ(boxes.shown[0].style, 33);
    // The printer restarts during the 6 s after "U".
    ASSERT_EQ(host.commandTimes.size(), 1u);
    // The clock is fake, so this checks that the wizard waits on it for at least 6 s before it
    // shows FupdWiz4.
    EXPECT_GE(finalPageAt - host.commandTimes[0], 6s);
}

TEST_F(FirmwareWizardTest, ACartridgeUpdateEndToEnd)
{
    Globals::CartridgeMemory = true;
    // The cartridge starts out empty, which makes T4018 part of the confirmation text below.
    printer.setCartridge(Cartridge::Empty);
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    then("FupdWiz0", [&](FirmwareWizardPage& p) {
        click(static_cast<FupdWiz0&>(p).ChkCartridge);
        // After the update the cartridge reports what it holds.
        printer.setCartridge(Cartridge::Report, {"Firmware 6.02"});
        click(p.btNext);
    });
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [&](FirmwareWizardPage& p) {
        auto& page = static_cast<FupdWiz2&>(p);
        EXPECT_FALSE(page.Frame1->isVisibleTo(&page));
        EXPECT_TRUE(page.imgCartridgeSwitchNormal->isVisibleTo(&page));
        EXPECT_EQ(page.Label1[1]->text(), QStringLiteral("T4205"));
        click(page.btNext);
        // Page 2: the switch to firmware and the cartridge's report read afresh.
        EXPECT_EQ(page.PageNumber, 2);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("T4400"));
        EXPECT_EQ(page.Label1[0]->text(), QStringLiteral("T4213"));
        EXPECT_EQ(page.Label1[1]->text(), QStringLiteral("T4225"));
        EXPECT_EQ(page.Label1[5]->text(), QStringLiteral("T4008"));
        EXPECT_TRUE(page.Text1->isVisibleTo(&page));
        // The report is read again here, and its one line is padded to four lines.
        EXPECT_EQ(page.Text1->toPlainText(), QStringLiteral("Firmware 6.02\n\n\n\n"));
        EXPECT_TRUE(page.imgCartridgeSwitchFirmware->isVisibleTo(&page));
        EXPECT_FALSE(page.lbFirmware->isVisibleTo(&page));
        EXPECT_FALSE(page.btBack->isEnabled());
        // On this step neither Back nor Cancel is offered.
        EXPECT_FALSE(page.btCancel->isEnabled());
        click(page.btNext);
        // Page 3: back to normal, and Finish.
        EXPECT_EQ(page.windowTitle(), QStringLiteral("T4500"));
        EXPECT_EQ(page.Label1[8]->text(), QStringLiteral("T4242"));
        EXPECT_FALSE(page.Text1->isVisibleTo(&page));
        EXPECT_FALSE(page.btNext->isEnabled());
        EXPECT_TRUE(page.btFinish->isEnabled());
        EXPECT_TRUE(page.imgCartridgeSwitchNormal->isVisibleTo(&page));
        click(page.btFinish);
    });
    run();
    // Only three pages appear, because FupdWiz2 steps through its own page numbers for the switch
    // and the finish.
    EXPECT_EQ(pages, (QStringList{"FupdWiz0", "FupdWiz1", "FupdWiz2"}));
    // In cartridge mode the card image goes first, and the headers are f1, g1 and h2 instead of
    // the direct gA and hB. After "U" the page queries the cartridge again, which ends the stream
    // with UDC.
    const QByteArray expected = "\r\nUDC\r\n" + rec("f1", card.size(), false) + card + rec("g1", board.size()) +
                                board + rec("h2", boot.size()) + boot + "U\r\nUDC\r";
    ASSERT_TRUE(printer.waitForBytes(expected.size(), 5s));
    EXPECT_EQ(printer.received(), expected);
    EXPECT_EQ(shownTexts(), (std::vector<QString>{"T1025\r\nT1026\r\n\r\nT4018\r\nT1003", "T1021"}));
}

TEST_F(FirmwareWizardTest, AFailedOrRefusedDownloadGoesBackToThePackagePage)
{
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    struct Case {
        const char* name;
        QString port;
        bool failingWrites;
        bool confirm;
        std::vector<QString> messages;
    };
    // All three cases show the direct-mode confirmation; a port that does not open adds T1007,
    // failing writes add T1008, and a Cancel answer adds nothing.
    const Case cases[] = {
        {"port does not open", "COM7:", false, true, {"T1027\r\nT1028\r\n\r\nT1003", "T1007"}},
        {"write fails", "COM1:", true, true, {"T1027\r\nT1028\r\n\r\nT1003", "T1008"}},
        {"not confirmed", "COM1:", false, false, {"T1027\r\nT1028\r\n\r\nT1003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.port = c.port;
        // An empty Factory restores the normal TPortIO for the cases without failing writes.
        TPortIO::installFactory(c.failingWrites ? TPortIO::Factory([] { return std::make_unique<FailingPort>(); })
                                                : TPortIO::Factory());
        Globals::CartridgeMode = false;
        boxes.shown.clear();
        // The queued answer refuses the confirmation box, so nothing is sent after it.
        if (!c.confirm)
            boxes.queueAnswer(MessageBoxService::AnswerCancel);
        pages.clear();
        printer.clearReceived();
        then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
        then("FupdWiz2", [](FirmwareWizardPage& p) {
            click(p.btNext);
            // Whatever went wrong, the download page unloads and the wizard returns to the package
            // page, queued as the third script.
            EXPECT_TRUE(p.unloaded());
        });
        then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btCancel); });
        run(FirmwareWizard::Page::Package);
        EXPECT_EQ(pages, (QStringList{"FupdWiz1", "FupdWiz2", "FupdWiz1"}));
        EXPECT_EQ(shownTexts(), c.messages);
        EXPECT_TRUE(host.commandTimes.empty()); // no "U"
    }
}

// Without the USB choice the download can be cancelled; the page cannot be closed meanwhile.
TEST_F(FirmwareWizardTest, CancelDuringTheDownloadAbortsIt)
{
    // Without USB the download page is the T4200 variant, and its Cancel stays enabled while
    // images are being sent.
    Globals::UsbEquipped = false;
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    FakeEventPump pump;
    FupdWiz2* running = nullptr;
    // It starts true, so the check at the end also fails if the pump hook never reached the board
    // image.
    bool closedWhileRunning = true;
    // The hook runs on each event pump during the download; when the board image is being sent, it
    // tries to close the page and then clicks Cancel.
    pump.onPump = [&](int) {
        if (running && running->Downloading && running->lComponent->text() == u"Boardfirm.bin") {
            running->reject();
            closedWhileRunning = running->unloaded();
            EXPECT_TRUE(running->btCancel->isEnabled());
            click(running->btCancel);
        }
    };
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [&](FirmwareWizardPage& p) {
        running = &static_cast<FupdWiz2&>(p);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("T4200"));
        click(p.btNext);
        running = nullptr;
    });
    run(FirmwareWizard::Page::Package);
    // The close attempt during the download did not unload the page.
    EXPECT_FALSE(closedWhileRunning);
    // Aborted: no message after the confirmation, and Back leads from the download page to the package page.
    EXPECT_EQ(shownTexts(), std::vector<QString>{"T1020\r\n\r\nT1003"});
    EXPECT_EQ(pages, (QStringList{"FupdWiz1", "FupdWiz2", "FupdWiz1"}));
    EXPECT_TRUE(host.commandTimes.empty());
}

TEST_F(FirmwareWizardTest, BackAndCancelOnEveryPage)
{
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    then("FupdWiz0", [](FirmwareWizardPage& p) {
        click(static_cast<FupdWiz0&>(p).ChkDirect);
        click(p.btNext);
    });
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btBack); });
    then("FupdWiz0", [](FirmwareWizardPage& p) {
        click(static_cast<FupdWiz0&>(p).ChkDirect);
        click(p.btNext);
    });
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [](FirmwareWizardPage& p) { click(p.btBack); });
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [](FirmwareWizardPage& p) { click(p.btCancel); });
    run();
    EXPECT_EQ(pages, (QStringList{"FupdWiz0", "FupdWiz1", "FupdWiz0", "FupdWiz1", "FupdWiz2", "FupdWiz1",
                                  "FupdWiz2"}));
    EXPECT_TRUE(boxes.shown.empty());
    // The start page was shown twice, so the printer received the cartridge query twice.
    EXPECT_EQ(printer.received(), QByteArray("\r\nUDC\r\n").repeated(2));

    // The close box ends the wizard from any page; Back on the start page ends it too.
    pages.clear();
    // Each of these runs ends after the start page, without showing any other page.
    then("FupdWiz0", [](FirmwareWizardPage& p) { p.reject(); });
    run();
    then("FupdWiz0", [](FirmwareWizardPage& p) { click(p.btBack); });
    run();
    EXPECT_EQ(pages, (QStringList{"FupdWiz0", "FupdWiz0"}));
}

// The held-port notice is armed for the download page's own port, not for whatever port was used before.
TEST_F(FirmwareWizardTest, TheHeldPortNoticeFollowsTheFirmwarePort)
{
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    struct Case {
        QString lastUsed;
        QString held;
        int16_t armed;
        QString portLabel;
    };
    // The host's port is COM1:, so only when COM1: is held does the page arm the notice and add
    // "(SPOOLED)" to its port label; the last-used port COM2: plays no part.
    const Case cases[] = {
        {"COM2:", "COM1:", 1, "COM1:      (SPOOLED)"},
        {"COM2:", "COM2:", 0, "COM1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.toStdString());
        Globals::SetHeldPort(c.held);
        Globals::CurrentPort = c.lastUsed;
        // The notice is reset before each case so a value left from the first case can't pass the
        // second.
        Globals::NoticeHeldFirmwarePort = 0;
        then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
        then("FupdWiz2", [&](FirmwareWizardPage& p) {
            EXPECT_EQ(Globals::NoticeHeldFirmwarePort, c.armed);
            EXPECT_EQ(static_cast<FupdWiz2&>(p).lbFmwPort->text(), c.portLabel);
            click(p.btCancel);
        });
        run(FirmwareWizard::Page::Package);
    }
}

TEST_F(FirmwareWizardTest, TheProgressBarShowsOnlyFiguresBelowItsMaximum)
{
    addPackage(QStringLiteral("5-318646-01.ufz"), goodPackage());
    FakeEventPump pump;
    std::vector<int> values;
    FupdWiz2* running = nullptr;
    pump.onPump = [&](int) {
        if (running && running->Downloading) {
            // The pump calls the timer handler by hand, since no real timer fires during the
            // download, and records the bar after each tick.
            running->Timer1_Timer();
            values.push_back(running->pgb1->value());
        }
    };
    then("FupdWiz1", [](FirmwareWizardPage& p) { click(p.btNext); });
    then("FupdWiz2", [&](FirmwareWizardPage& p) {
        running = &static_cast<FupdWiz2&>(p);
        click(p.btNext);
        running = nullptr;
    });
    run(FirmwareWizard::Page::Package);
    ASSERT_FALSE(values.empty());
    for (int v : values)
        EXPECT_LT(v, 100);
    // During the 40 s after the board image the figure is past 100 (the image counts twice): the bar stays at the
    // last figure below, two blocks of the board image (1024 of 1900 bytes).
    EXPECT_GT(std::count(values.begin(), values.end(), 53), 100);
}
