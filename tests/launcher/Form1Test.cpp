/*
 * Tests of the launcher window: which model buttons are enabled after a port is chosen, judged by
 * the part number the printer on that port answers, and which tool a click starts with which
 * argument. The fixtures build a fake device tree with a spooled parallel port, a printer on COM1
 * and a USB-serial adapter with its own printer, or they use a private CUPS daemon's queues. Load
 * fills the port list. Choosing an item sends the query "UV" and reads the answer. A click starts
 * the tool from the launcher's folder.
 */
#include "launcher/Form1.h"
#include "LauncherFixture.h"
#include "modeltool/forms/Ctl.h"
#include "platform/devices/UsbPrinterDevice.h"
#include "support/ComboEntries.h"
#include "support/FakeProcessStarter.h"
#include "support/PrivateCups.h"
#include "support/RegisteredUsbPrint.h"
#include "support/ScriptedSpooler.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <optional>

namespace {

// The model buttons that are enabled, in the order R2, RS5, RM3, RX7.
QString enabledButtons(const Form1& window)
{
    // Collects the object names of the enabled buttons, so the result reads like allFour or like a
    // single model.
    QStringList on;
    for (const QPushButton* b : {window.cmdR2, window.cmdRS5, window.CmdRM3, window.cmdRX7})
        if (b->isEnabled())
            on << b->objectName();
    return on.join(QLatin1Char(' '));
}

const QString allFour = QStringLiteral("R2 RS5 RM3 RX7");

// Picks the list item with exactly this text through Ctl::setListIndex. An item missing from the
// list fails the test with its text. ASSERT_GE returns only from this helper, so the calling test
// goes on.
void choose(Form1& window, const QString& item)
{
    const int index = window.cmbPort->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    Ctl::setListIndex(window.cmbPort, index);
}

// The launcher's world with a parallel port held by a spooler (LPT1), the printer on COM1, an RM3's USB-serial
// adapter with its own printer (COM2) and no print queues.
class Form1Test : public LauncherTest {
protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        // An empty lp0 in the fake device tree makes a parallel port, listed as LPT1:. Its size
        // stays 0 for as long as nothing is written to it.
        QFile spooled(sys.dev() + QStringLiteral("/lp0"));
        ASSERT_TRUE(spooled.open(QIODevice::WriteOnly));
        // The adapter appears as ttyUSB0 with these ids, and the launcher lists it as "USB (COM2:)
        // RM3".
        sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                         QStringLiteral("A1B2C3"));
        // Linking ttyUSB0 to the adapter printer's device makes whatever the launcher sends to
        // COM2 reach adapterPrinter.
        ASSERT_TRUE(QFile::link(adapterPrinter.devicePath(), sys.dev() + QStringLiteral("/ttyUSB0")));
        adapterPrinter.setBareQueries(true);
    }

    SimulatedPrinter adapterPrinter;
    ScriptedSpooler spooler;
};

} // namespace

TEST_F(Form1Test, OnlyTheButtonOfTheModelThePrinterNamesIsEnabled)
{
    Form1 window;
    window.Load();
    // Before any choice, no item is current and all four buttons are enabled.
    EXPECT_EQ(testenv::entries(window.cmbPort), QStringList({"LPT1:", "COM1:", "USB (COM2:) RM3"}));
    EXPECT_EQ(window.cmbPort->currentIndex(), -1);
    EXPECT_EQ(enabledButtons(window), allFour);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvanix Nudo Config Tool 2.20"));

    struct Case {
        const char* partNumber; // nullptr: the printer stays silent
        const char* enabled;
    };
    // Each listed part number enables one model; for example, 5-318660 gives RS5 alone. Part
    // numbers outside the list, and silence, leave all four enabled.
    const Case cases[] = {
        {"5-318641", "RM3"}, {"5-318646", "RM3"}, {"5-318660", "RS5"}, {"5-318665", "RS5"}, {"5-318670", "RS5"},
        {"5-318671", "RS5"}, {"5-318640", "R2"},  {"5-318645", "R2"},  {"5-318600", "R2"},  {"5-318662", "R2"},
        {"5-318605", "R2"},  {"5-318620", "R2"},  {"5-318625", "R2"},  {"617-204-10", "RX7"},
        {"5-318699", "R2 RS5 RM3 RX7"}, {"617-205-10", "R2 RS5 RM3 RX7"}, {nullptr, "R2 RS5 RM3 RX7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partNumber ? c.partNumber : "silent");
        // Replies are cleared on each pass so that the silent case gets no answer left over from
        // the case before it.
        printer.clearReplies();
        if (c.partNumber)
            printer.setReply("UV", QByteArray(c.partNumber) + ",V2.20\r\n");
        boxes.shown.clear();
        // COM1: is chosen again on every pass, yet the buttons follow each new answer. Choosing
        // the item that is already current must therefore still ask the printer.
        choose(window, QStringLiteral("COM1:"));
        EXPECT_EQ(enabledButtons(window), QString::fromLatin1(c.enabled));
        EXPECT_EQ(boxes.shown.size(), c.partNumber ? 0u : 1u);
    }
    // boxes.shown is cleared on every pass, so the one box left is from the silent case, which is
    // the last one.
    EXPECT_EQ(boxes.texts().value(0),
              QStringLiteral("Can't write to port! Printer is switched off, busy or connection cable is damaged."));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Zelvanix Nudo Config Tool 2.20"));
}

TEST_F(Form1Test, AnAdapterNamesItsModelAndAParallelPortIsNeverAsked)
{
    Form1 window;
    window.Load();
    // The adapter is an RM3's: its model wins over what the printer behind it answers, or its silence.
    adapterPrinter.setReply("UV", "5-318660,V2.20\r\n");
    choose(window, QStringLiteral("USB (COM2:) RM3"));
    // The query goes out as the two bytes UV and nothing more.
    EXPECT_EQ(adapterPrinter.received(), QByteArray("UV"));
    EXPECT_EQ(enabledButtons(window), QStringLiteral("RM3"));
    EXPECT_TRUE(boxes.shown.empty());
    // Silence still enables RM3 alone, but it shows one box.
    adapterPrinter.setSilent(true);
    choose(window, QStringLiteral("USB (COM2:) RM3"));
    EXPECT_EQ(enabledButtons(window), QStringLiteral("RM3"));
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Choosing LPT1: enables all four and writes nothing: lp0 stays empty and the COM1 printer
    // receives nothing.
    choose(window, QStringLiteral("LPT1:"));
    EXPECT_EQ(enabledButtons(window), allFour);
    EXPECT_EQ(QFileInfo(sys.dev() + QStringLiteral("/lp0")).size(), 0);
    EXPECT_TRUE(printer.received().isEmpty());
}

TEST_F(Form1Test, KeysNeverChooseAPort)
{
    Form1 window;
    window.Load();
    window.show();
    // Down, End and typing "CL" all leave no item current, so no port is chosen and nothing is
    // sent.
    QTest::keyClick(window.cmbPort, Qt::Key_Down);
    QTest::keyClick(window.cmbPort, Qt::Key_End);
    QTest::keyClicks(window.cmbPort, "CL");
    EXPECT_EQ(window.cmbPort->currentIndex(), -1);
    EXPECT_TRUE(printer.received().isEmpty());
}

namespace {

// The arguments the stand-in tool at path was started with, once it has written them down.
std::optional<QList<QByteArray>> argumentsOf(const QString& tool)
{
    // The stub tool writes its arguments, each ended by a NUL, to a file named after itself with
    // ".args". The file is polled every 10 ms for up to 10 s, and std::nullopt comes back if it
    // never appears.
    const QString record = tool + QStringLiteral(".args");
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(record) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // For example, "USB (COM2:)\0" splits into "USB (COM2:)" and an empty piece. An empty file
    // splits into one empty piece, which leaves no arguments.
    QList<QByteArray> args = f.readAll().split('\0');
    args.removeLast(); // after the last NUL
    // Removing the record lets the next case wait for a record of its own.
    f.remove();
    return args;
}

} // namespace

TEST_F(Form1Test, TheToolBesideTheLauncherGetsThePortTextAsItsOneArgument)
{
    RegisteredUsbPrint registered;
    // A printer name full of what a shell would act on.
    const QString odd = QStringLiteral("RX7 \"q\" $(touch x); `id` | a&b > y");
    // The odd name is both a queue and a device tie, so it can be listed, queried and passed on.
    spooler.addQueue(odd, QStringLiteral("usb://Zelvanix/RX7?serial=9"));
    UsbPrinterDevice::setExplicit(odd, printer.devicePath());
    printer.setReply("UV", "617-204-10,V2.20\r\n");
    adapterPrinter.setReply("UV", "5-318641,V2.20\r\n");
    // Both tool names are links to the same stub in the launcher's folder. RS5Conf is left out for
    // the last case.
    for (const char* tool : {"RM3Conf", "RX7Conf"})
        ASSERT_TRUE(QFile::link(QStringLiteral(NUDO_STUB_TOOL), folder.filePath(QLatin1String(tool))));

    struct Case {
        const char* item; // nullptr: no choice made
        // A pointer to a button member lets each case name its button before its window exists. It
        // is applied to that window with .*.
        QPushButton* Form1::*button;
        const char* tool;
        QList<QByteArray> arguments;
    };
    // The adapter item passes "USB (COM2:)" without the model. With no choice, RM3 is still
    // enabled and the tool gets no arguments. The odd name arrives unchanged as a single argument.
    const Case cases[] = {
        {"USB (COM2:) RM3", &Form1::CmdRM3, "RM3Conf", {"USB (COM2:)"}},
        {nullptr, &Form1::CmdRM3, "RM3Conf", {}},
        {"odd", &Form1::cmdRX7, "RX7Conf", {odd.toUtf8()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Form1 window;
        window.Load();
        window.show();
        if (c.item)
            choose(window, c.item == QLatin1String("odd") ? odd : QString::fromLatin1(c.item));
        QPushButton* button = window.*(c.button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()); // the launcher ends once the tool has started
        EXPECT_EQ(argumentsOf(folder.filePath(QLatin1String(c.tool))), c.arguments);
    }
    EXPECT_TRUE(boxes.shown.empty());

    // A tool that is not there: the box with the command, and the launcher stays.
    printer.setReply("UV", "5-318699,V2.20\r\n");
    Form1 window;
    window.Load();
    window.show();
    choose(window, QStringLiteral("COM1:"));
    QTest::mouseClick(window.cmdRS5, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box text is "Can't Find ", then the tool's path, a space and the port text.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Can't Find ") + folder.filePath(QStringLiteral("RS5Conf")) +
                                       QStringLiteral(" COM1:"));
    EXPECT_EQ(boxes.shown[0].style, 48);
    // No .args file means the tool was never started.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("RS5Conf.args"))));
}

namespace {

// The launcher with the private CUPS daemon's queues: RX7 printers on USB are listed by their queue names.
class Form1QueuesTest : public WithPrivateCups<LauncherTest> {};

} // namespace

TEST_F(Form1QueuesTest, RX7PrintersOfTheQueuesAreListedAndAskedThroughTheUsbComponent)
{
    RegisteredUsbPrint registered;
    ASSERT_TRUE(cups->addQueue(QStringLiteral("LauncherRX7"), QStringLiteral("usb://Zelvanix/RX7?serial=L1")));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("LauncherRX7Off"), QStringLiteral("usb://Zelvanix/RX7?serial=L2")));
    ASSERT_TRUE(cups->setStopped(QStringLiteral("LauncherRX7Off"), true));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("LauncherOther"), QStringLiteral("usb://Other/Printer?serial=L3"),
                               QStringLiteral("Other Printer")));
    ASSERT_TRUE(cups->addQueue(QStringLiteral("LauncherRX7Lpt"), QStringLiteral("parallel:/dev/lp0")));
    SimulatedPrinter usbPrinter;
    usbPrinter.setBareQueries(true);
    usbPrinter.setReply("UV", "617-204-10,V2.20\r\n");
    UsbPrinterDevice::setExplicit(QStringLiteral("LauncherRX7"), usbPrinter.devicePath());
    // The starter records each start instead of running the tool.
    FakeProcessStarter starter;

    Form1 window;
    window.Load();
    // The listed items are COM1: and the one running RX7 queue on USB. The stopped queue, the
    // other printer's queue and the parallel queue are left out. This fixture lacks Form1Test's
    // SetUp, so there is no LPT1: or adapter.
    EXPECT_EQ(testenv::entries(window.cmbPort), QStringList({"COM1:", "LauncherRX7"}));
    choose(window, QStringLiteral("LauncherRX7"));
    EXPECT_EQ(usbPrinter.received(), QByteArray("UV"));
    EXPECT_EQ(enabledButtons(window), QStringLiteral("RX7"));
    EXPECT_TRUE(boxes.shown.empty());

    Ctl::click(window.cmdRX7);
    ASSERT_EQ(starter.started.size(), 1u);
    // The tool is RX7Conf from the launcher's folder, given the queue name as its one argument.
    EXPECT_EQ(starter.started[0].program, folder.filePath(QStringLiteral("RX7Conf")));
    EXPECT_EQ(starter.started[0].arguments, QStringList{QStringLiteral("LauncherRX7")});
    EXPECT_TRUE(cups->received(QStringLiteral("LauncherRX7")).isEmpty()); // a query is no print job
}
