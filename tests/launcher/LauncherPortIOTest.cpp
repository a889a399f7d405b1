#include "LauncherFixture.h"
#include "launcher/LauncherPortIO.h"
#include "platform/devices/UsbPrinterDevice.h"
#include "support/ErrorCapture.h"
#include "support/RegisteredUsbPrint.h"
#include "support/ScriptedSpooler.h"
#include "support/UsbOpenFailure.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

const QString usbQueue = QStringLiteral("RX7 on USB");

class LauncherPortIOTest : public LauncherTest {
protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7?serial=1"));
        UsbPrinterDevice::setExplicit(usbQueue, printer.devicePath());
    }

    ScriptedSpooler spooler;
};

} // namespace

TEST_F(LauncherPortIOTest, PortTextsAreReadUpToAColonAtTheFifthOrSixthCharacter)
{
    PortMap::setExplicit(QStringLiteral("COM12"), printer.devicePath());
    struct Case {
        const char* text;
        int error;      // 0: the open answers
        int result;     // its result
        const char* opened;
    };
    const Case cases[] = {
        {"COM1:", 0, 0, "COM1:"},
        {"COM1:  (USB)", 0, 0, "COM1:"}, // what the window makes of an adapter's list text
        {"COM12:", 0, 0, "COM12:"},
        {"COM9:", 0, -1, "COM9:"}, // no device behind it
        {"USB (COM1:) R2", 1, 0, ""},
        {"COM123:", 1, 0, ""},
        {"", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LauncherPortIO port;
        port.setPortName(QString::fromLatin1(c.text));
        int32_t result = 99;
        EXPECT_EQ(errorOf([&] { result = port.OpenPort(false, 500); }), c.error);
        if (c.error != 0)
            continue;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(port.PortName(), QString::fromLatin1(c.opened));
        EXPECT_EQ(Globals::PortKind, 0);
        if (result == 0)
            port.ClosePort();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LauncherPortIOTest, SerialRepliesAsTextAndHeldPortsWithoutANotice)
{
    printer.setReply("UV", QByteArray("5-318641,V1.00\r\n\0junk", 22));
    LauncherPortIO port;
    port.setPortName(QStringLiteral("COM1:"));
    ASSERT_EQ(port.OpenPort(false, 500), 0);
    EXPECT_EQ(port.WritePort("UV", 2), 0);
    QString reply;
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QStringLiteral("5-318641,V1.00\r\n"));
    EXPECT_EQ(printer.received(), QByteArray("UV"));
    port.ClosePort();

    // A port that opens but cannot be set up is held: it opens with 0, is flagged under its whole name, and no
    // box tells of it.
    QFile held(folder.filePath(QStringLiteral("held")));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    PortMap::setExplicit(QStringLiteral("COM3"), held.fileName());
    LauncherPortIO other;
    other.setPortName(QStringLiteral("COM3:"));
    EXPECT_EQ(other.OpenPort(false, 500), 0);
    EXPECT_EQ(Globals::CurrentPort, QStringLiteral("COM3:"));
    EXPECT_TRUE(Globals::IsSpooledPort());
    EXPECT_EQ(errorOf([&] { other.ReadPort(reply); }), 0);
    other.ClosePort();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LauncherPortIOTest, AUsbPrinterTakesEveryWriteAsOneShortCommand)
{
    RegisteredUsbPrint registered;
    LauncherPortIO port;
    port.setPortName(usbQueue);
    ASSERT_EQ(port.OpenPort(false, 500), 0);
    EXPECT_EQ(Globals::PortKind, 3);
    EXPECT_EQ(port.PortName(), usbQueue);
    QString reply = QStringLiteral("old");
    EXPECT_EQ(port.ReadPort(reply), 1); // nothing asked yet
    EXPECT_EQ(reply, QString());

    // A silent printer: the command waits the short time-outs only, and an empty reply is read back.
    printer.setSilent(true);
    const auto before = clock.elapsed();
    EXPECT_EQ(port.WritePort("UV", 2), 0);
    EXPECT_GE(clock.elapsed() - before, 1000ms);
    EXPECT_LT(clock.elapsed() - before, 3000ms);
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QString());

    // A queue set to work offline is still asked; a long write is one command too, never a print job.
    printer.setSilent(false);
    printer.setReply("UV", "617-204-10,V2.1\r\n");
    spooler.queues[0].stopped = true;
    printer.clearReceived();
    EXPECT_EQ(port.WritePort("UV", 2), 0);
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QStringLiteral("617-204-10,V2.1\r\n"));
    const QByteArray longer(300, 'A');
    EXPECT_EQ(port.WritePort(longer, 300), 0);
    EXPECT_EQ(printer.received(), QByteArray("UV") + longer);
    EXPECT_TRUE(spooler.submitted.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());

    // A command that fails: its plain box, result 1, and the object closes afterwards.
    UsbPrinterDevice::setExplicit(usbQueue, folder.filePath(QStringLiteral("no-such-node")));
    EXPECT_EQ(port.WritePort("UV", 2), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Command_USB err"));
    EXPECT_EQ(boxes.shown[0].style, 0);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("NudoConf"));
    EXPECT_EQ(errorOf([&] { port.ClosePort(); }), 0);
}

TEST_F(LauncherPortIOTest, AUsbPrinterThatCannotBeOpenedGivesOne)
{
    // No component registered in this store.
    LauncherPortIO port;
    port.setPortName(usbQueue);
    testenv::expectUsbOpenFailure(port, boxes, QStringLiteral("NudoConf"));
}
