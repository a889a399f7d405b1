#include "MainWindowFixture.h"
#include "modeltool/link/TPortIO.h"
#include "platform/devices/PortMap.h"
#include "support/ComboEntries.h"
#include "support/SimulatedPrinter.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// LPT1 held by a spooler (a plain file), COM1 and COM12 a printer, the printer's own USB adapter, and an adapter
// of another product.
class PortListTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QFile spooler(library.dev() + QStringLiteral("/lp0"));
        ASSERT_TRUE(spooler.open(QIODevice::WriteOnly));
        PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
        PortMap::setExplicit(QStringLiteral("COM12"), printer.devicePath());
        library.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                             QStringLiteral("A1B2C3"));
        QFile::link(adapterPrinter.devicePath(), library.dev() + QStringLiteral("/ttyUSB0"));
        library.addUsbSerial(QStringLiteral("ttyUSB1"), QStringLiteral("0b7a"), QStringLiteral("0099"),
                             QStringLiteral("ZZ"), QStringLiteral("1-2"));
        QFile::link(otherPrinter.devicePath(), library.dev() + QStringLiteral("/ttyUSB1"));
    }

    SimulatedPrinter printer;
    SimulatedPrinter adapterPrinter;
    SimulatedPrinter otherPrinter;
};

// A message box that fails the first time it is asked to show something.
class FailingOnceBox : public FakeMessageBox {
public:
    int32_t show(const QString& text, int32_t style, const QString& title) override
    {
        if (!failed) {
            failed = true;
            throw ComError(ErrorNumbers::ApplicationDefined, QStringLiteral("Box"), QStringLiteral("box failed"));
        }
        return FakeMessageBox::show(text, style, title);
    }
    bool failed = false;
};

} // namespace

TEST_F(PortListTest, BothListsHoldThePortsThatOpenInProbeOrder)
{
    QElapsedTimer clock;
    clock.start();
    auto window = loadedWindow();
    // 64 probes, nearly all of ports that do not exist: not one of them may sit out a 10 s time-out.
    EXPECT_LT(clock.elapsed(), 9000);

    const QStringList ports = {"LPT1:", "COM1:", "USB (COM2:)", "COM3:", "COM12:"};
    EXPECT_EQ(testenv::entries(window->cmbFmwPort), ports);
    EXPECT_EQ(testenv::entries(window->cmbFontPort), ports + QStringList{"FILE:"});
    EXPECT_EQ(window->cmbFontPort->currentIndex(), 0);
    EXPECT_EQ(window->cmbFmwPort->currentIndex(), 0);
    EXPECT_TRUE(window->cmbFmwPort->isEnabled());
    EXPECT_TRUE(window->btStart->isEnabled());
    EXPECT_FALSE(window->ShowPortErrors);
    EXPECT_TRUE(window->SetupTabFirstVisit);
    EXPECT_FALSE(window->PortIO().isOpen());
    EXPECT_TRUE(boxes.shown.empty());
}

using NoPortTest = MainWindowTest;

TEST_F(NoPortTest, OnlyThePrintFileIsOffered)
{
    TestWindow fresh;
    fresh.LbTgPort->setText(QStringLiteral("COM9:"));
    fresh.FillPortLists(true);
    EXPECT_EQ(fresh.LbTgPort->text(), QString());

    auto window = loadedWindow();
    EXPECT_EQ(testenv::entries(window->cmbFontPort), QStringList{"FILE:"});
    EXPECT_EQ(window->cmbFontPort->currentIndex(), 0);
    EXPECT_EQ(window->cmbFmwPort->count(), 0);
    EXPECT_FALSE(window->cmbFmwPort->isEnabled());
    EXPECT_FALSE(window->btStart->isEnabled());
}

TEST_F(PortListTest, TheCommandLinePortIsChosenInBothLists)
{
    struct Case {
        const char* commandLine;
        const char* fontPort;
        const char* firmwarePort;
    };
    const Case cases[] = {
        {"", "LPT1:", "LPT1:"},
        {"COM1:", "COM1:", "COM1:"},
        {"  COM12:  ", "COM12:", "COM12:"},
        {"USB (COM2:)", "USB (COM2:)", "USB (COM2:)"},
        {"FILE:", "FILE:", "LPT1:"},
        {"com1:", "LPT1:", "LPT1:"}, // the text must match in letter case too
        {"COM7:", "LPT1:", "LPT1:"}, // not a port that opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        auto window = loadedWindow(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(window->cmbFontPort->currentText(), QString::fromLatin1(c.fontPort));
        EXPECT_EQ(window->cmbFmwPort->currentText(), QString::fromLatin1(c.firmwarePort));
        MyCommon::ReleaseAppInfo();
    }
}

TEST_F(PortListTest, APortThatFailsHalfWayThroughItsOpenIsClosedAndProbingGoesOn)
{
    // COM3 opens but cannot be set up (held), and reporting that fails: the open raises with the device open.
    QFile plain(folder.filePath(QStringLiteral("not-a-line")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    PortMap::setExplicit(QStringLiteral("COM3"), plain.fileName());
    Globals::NoticeHeldFontPort = 1;
    FailingOnceBox failing;

    TestWindow window;
    window.FillPortLists(false);
    EXPECT_TRUE(failing.failed);
    // The unlisted adapter, first seen now, took the next free number.
    EXPECT_EQ(testenv::entries(window.cmbFmwPort), QStringList({"COM1:", "USB (COM2:)", "COM4:", "COM12:"}));
    EXPECT_TRUE(failing.shown.empty()); // no message: the port is just left out

    TPortIO& port = window.PortIO();
    EXPECT_FALSE(port.isOpen());
    port.setPortName(QStringLiteral("COM12:"));
    EXPECT_EQ(port.OpenPort(false, 10000), 0);
    port.ClosePort();
}
