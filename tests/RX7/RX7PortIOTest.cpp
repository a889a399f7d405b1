/*
 * Exercises RX7PortIO on each kind of port the tests open: a print queue with a USB device URI, a
 * serial line, a parallel port and a file. Each fixture test starts with a scripted spooler that
 * holds one USB queue. That queue is bound to a simulated printer's device node, and the port is
 * named after it. On USB the tests expect writes of 4 and 99 bytes to go straight to the device as
 * commands whose reply ReadPort returns, while 100 bytes or more become one spooler job. Serial
 * replies come back as text, and block writes are paced by pauses that grow when
 * Globals::BoardImageMissing is set.
 */
#include "RX7/RX7PortIO.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "platform/devices/IUsbChannel.h"
#include "platform/devices/PortMap.h"
#include "platform/devices/UsbPrinterDevice.h"
#include "platform/system/TempFolder.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/PrivateCups.h"
#include "support/RegisteredUsbPrint.h"
#include "support/ScriptedSpooler.h"
#include "support/SimulatedPrinter.h"
#include "support/UsbOpenFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Serves both as the spooler queue's name and as the port name, and the tests compare it with the
// queue a job was sent to.
const QString usbQueue = QStringLiteral("RX7 on USB");

// Cycles through the letters A to Z and puts a NUL at every index whose remainder by 7 is 3, so
// size 5 gives A, B, C, NUL, E. Any block of 4 bytes or more therefore carries a NUL, which shows
// that no write stops at one.
QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i % 7 == 3 ? 0 : 'A' + i % 26); // NULs inside, as in glyph data
    return data;
}

class RX7PortIOTest : public ::testing::Test {
protected:
    // Adds a queue with a USB device URI to the scripted spooler and points it at the simulated
    // printer's node, so direct writes land in printer.received(). The port is named after that
    // queue, and opening is left to each test.
    void SetUp() override
    {
        spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7?serial=1"));
        UsbPrinterDevice::setExplicit(usbQueue, printer.devicePath());
        port.setPortName(usbQueue);
    }

    // True while RX7PortIO::PrintFileName exists in the run's temporary folder. The long-write
    // test expects it gone after an accepted job and after a refused one.
    bool printFileLeft() const
    {
        return QFile::exists(QDir(TempFolder::run().path()).filePath(QLatin1String(RX7PortIO::PrintFileName)));
    }

    FakeSysfs sys; // private registry store and port map
    RegisteredUsbPrint registered;
    ScriptedSpooler spooler;
    SimulatedPrinter printer;
    FakeMessageBox boxes;
    QTemporaryDir dir;
    // Declared last, so it is built after the fakes above and destroyed before them, and they stay
    // in place as long as the port may use them.
    RX7PortIO port;
};

} // namespace

TEST_F(RX7PortIOTest, ShortWritesToAUsbPrinterAreCommandsWithTheirReplies)
{
    // After install, the generic factory TPortIO::create must hand back an RX7PortIO, which the
    // dynamic_cast checks.
    RX7PortIO::install();
    EXPECT_NE(dynamic_cast<RX7PortIO*>(TPortIO::create().get()), nullptr);

    FakeClock clock(50ms);
    printer.setReply("UV", "RX7-300,V1.2\r\n");
    ASSERT_EQ(port.OpenPort(false, 10000), 0);
    // The tests expect 3 for the USB queue and 0 for the serial line further on.
    EXPECT_EQ(Globals::PortKind, 3);
    EXPECT_EQ(port.PortName(), usbQueue); // the printer's name is not parsed
    QString reply = QStringLiteral("old");
    // Before any command has been sent, ReadPort returns -2 and still clears the reply, so "old"
    // is gone.
    EXPECT_EQ(port.ReadPort(reply), -2); // no command yet
    EXPECT_EQ(reply, QString());

    // The last argument asks WritePort to wait for the reply, which the next ReadPort hands back
    // with its line ending kept.
    EXPECT_EQ(port.WritePort("UV\r\n", 4, true), 0);
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QStringLiteral("RX7-300,V1.2\r\n"));
    int32_t moved = -1;
    // For a USB command GetIOState succeeds but reports no bytes moved.
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(moved, 0);

    // 99 bytes are still a command, and every one of them reaches the printer, NULs included.
    printer.clearReceived();
    const QByteArray block = pattern(99);
    EXPECT_EQ(port.WritePort(block, 99), 0);
    EXPECT_EQ(printer.received(), block);
    EXPECT_TRUE(spooler.submitted.isEmpty());
    // No reply: still a success, and the reply read back is empty.
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QString());
    port.ClosePort();
    EXPECT_EQ(errorOf([&] { port.ReadPort(reply); }), 0); // a printer on USB is read back from what it said
}

TEST_F(RX7PortIOTest, WaitingForAReplyTakesTheQueryTimeOuts)
{
    // A silent printer never replies, so each write runs to its full timeout: 1000ms without the
    // wait flag and 10000ms with it.
    printer.setSilent(true);
    ASSERT_EQ(port.OpenPort(), 0);
    for (const bool wait : {false, true}) {
        FakeClock clock(500ms);
        EXPECT_EQ(port.WritePort("UM\r\n", 4, wait), 0);
        const auto expected = wait ? 10000ms : 1000ms;
        EXPECT_GE(clock.elapsed(), expected) << wait;
        // Allowing at most 2000ms past the timeout makes each wait end near its own value rather
        // than at the other one.
        EXPECT_LT(clock.elapsed(), expected + 2000ms) << wait;
    }
}

TEST_F(RX7PortIOTest, LongWritesToAUsbPrinterGoAsOnePrintJob)
{
    ASSERT_EQ(port.OpenPort(), 0);
    const QByteArray data = pattern(700);
    // A length of 100 sends only the first 100 of the 700 bytes, and -1 sends the whole array.
    // Both become jobs.
    EXPECT_EQ(port.WritePort(data, 100, false), 0);
    EXPECT_EQ(port.WritePort(data, -1, true), 0);
    ASSERT_EQ(spooler.submitted.size(), 2);
    EXPECT_EQ(spooler.submitted[0].data, data.left(100));
    EXPECT_EQ(spooler.submitted[1].data, data);
    EXPECT_EQ(spooler.submitted[1].queue, usbQueue);
    EXPECT_EQ(spooler.submitted[1].title, IUsbChannel::jobTitle());
    EXPECT_TRUE(printer.received().isEmpty());
    EXPECT_FALSE(printFileLeft());
    int32_t moved = -1;
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(moved, 0); // the caller follows the job in the queue instead

    // A job the spooler refuses reaches the caller as an error; the object is idle again and closes.
    spooler.refuseJobs = true;
    // With jobs refused, errorOf reports a nonzero error number for the write.
    EXPECT_NE(errorOf([&] { port.WritePort(data, 700); }), 0);
    EXPECT_FALSE(printFileLeft());
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(errorOf([&] { port.ClosePort(); }), 0);
    // After ClosePort a write raises error 1.
    EXPECT_EQ(errorOf([&] { port.WritePort(data, 701); }), 1);
}

TEST_F(RX7PortIOTest, OfflinePrintersAndFailedCommandsGiveMinusTwo)
{
    FakeClock clock(50ms);
    ASSERT_EQ(port.OpenPort(), 0);
    // A stopped queue makes both a command and a 500-byte job return -2, with nothing sent and no
    // message box.
    spooler.queues[0].stopped = true;
    EXPECT_EQ(port.WritePort("UV\r\n", 4, true), -2);
    EXPECT_EQ(port.WritePort(pattern(500), 500), -2);
    EXPECT_TRUE(printer.received().isEmpty());
    EXPECT_TRUE(spooler.submitted.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());

    spooler.queues[0].stopped = false;
    // A device node that does not exist also gives -2 for the write, and the following read
    // returns -2 as well.
    UsbPrinterDevice::setExplicit(usbQueue, dir.filePath(QStringLiteral("no-such-node")));
    EXPECT_EQ(port.WritePort("UV\r\n", 4, true), -2);
    QString reply;
    EXPECT_EQ(port.ReadPort(reply), -2);
    EXPECT_TRUE(boxes.shown.empty());
}

// Without RegisteredUsbPrint the component is missing, so opening the USB queue must fail. The
// helper checks that failure together with a message box naming
// ModelParams::current().programName.
TEST(RX7PortIOWithoutComponent, AUsbPrinterThatCannotBeOpenedGivesOne)
{
    FakeSysfs sys; // a store in which the component is not registered
    ScriptedSpooler spooler;
    spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7"));
    FakeMessageBox boxes;
    RX7PortIO port;
    port.setPortName(usbQueue);
    testenv::expectUsbOpenFailure(port, boxes, ModelParams::current().programName);
}

TEST_F(RX7PortIOTest, SerialLinesAndRepliesAsText)
{
    FakeClock clock(50ms);
    // Maps COM1 to the simulated printer. The port name keeps its trailing colon.
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    port.setPortName(QStringLiteral("COM1:"));
    ASSERT_EQ(port.OpenPort(false, 1000), 0);
    EXPECT_EQ(Globals::PortKind, 0);
    // The open must leave the line's stop and start control characters at these values.
    EXPECT_EQ(printer.lineSettings().c_cc[VSTOP], 0xFF);
    EXPECT_EQ(printer.lineSettings().c_cc[VSTART], 0x11);

    // 150 bytes with every NUL turned into a dot, so only the length limit cuts this reply:
    // ReadPort returns the first 100 bytes and GetIOState reports 100 moved.
    const QByteArray longReply = pattern(150).replace('\0', '.');
    printer.setReply("UV", longReply);
    // 11 bytes with a NUL after 512K. The read returns only 512K, so a serial reply ends at its
    // first NUL.
    printer.setReply("UM", QByteArray("512K\0junk\r\n", 11));
    QString reply;
    EXPECT_EQ(port.WritePort("UV\r\n", 4, true), 0);
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QString::fromLatin1(longReply.left(100)));
    int32_t moved = 0;
    port.GetIOState(moved);
    EXPECT_EQ(moved, 100);
    port.ClosePort();
    ASSERT_EQ(port.OpenPort(false, 1000), 0); // what was left of the long reply is dropped at open
    EXPECT_EQ(port.WritePort("UM\r\n", 4), 0);
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QStringLiteral("512K"));
    port.ClosePort();

    QFile(dir.filePath(QStringLiteral("lpt"))).open(QIODevice::WriteOnly);
    PortMap::setExplicit(QStringLiteral("LPT1"), dir.filePath(QStringLiteral("lpt")));
    // A FILE: port and the LPT1 file both open, but reading from either raises error 1.
    for (const QString& name : {QStringLiteral("FILE:") + dir.filePath(QStringLiteral("a.prn")), QStringLiteral("LPT1:")}) {
        RX7PortIO other;
        other.setPortName(name);
        ASSERT_EQ(other.OpenPort(), 0) << name.toStdString();
        EXPECT_EQ(errorOf([&] { other.ReadPort(reply); }), 1) << name.toStdString();
        other.ClosePort();
    }
}

TEST_F(RX7PortIOTest, BlocksPauseLongerWithoutABoardImageAndOnHeldPorts)
{
    FakeEventPump pump;
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    // A plain file where a parallel port is expected opens but cannot be set up: the port is held.
    QFile(dir.filePath(QStringLiteral("held"))).open(QIODevice::WriteOnly);
    PortMap::setExplicit(QStringLiteral("LPT1"), dir.filePath(QStringLiteral("held")));
    struct Case {
        const char* port;
        bool boardImageMissing;
        int length;
        std::chrono::milliseconds pauses; // 9 or 2 full blocks
    };
    const Case cases[] = {
        {"COM1:", false, 5000, 9 * 10ms},
        {"COM1:", true, 5000, 9 * 210ms},
        {"LPT1:", false, 1024, 2 * 25ms},
        {"LPT1:", true, 1024, 2 * 225ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        SCOPED_TRACE(c.boardImageMissing);
        // A global the pauses depend on. Each case sets it before opening its port.
        Globals::BoardImageMissing = c.boardImageMissing;
        RX7PortIO serial;
        serial.setPortName(QString::fromLatin1(c.port));
        ASSERT_EQ(serial.OpenPort(false, 10000), 0);
        // The clock starts after OpenPort, so only the write's time is measured, with 100ms of
        // slack allowed below.
        FakeClock clock(1ms);
        EXPECT_EQ(serial.WritePort(pattern(c.length), c.length), 0);
        EXPECT_GE(clock.elapsed(), c.pauses);
        EXPECT_LT(clock.elapsed(), c.pauses + 100ms);
        serial.ClosePort();
    }
    // A held port leaves its bare name for the held-port test.
    EXPECT_EQ(Globals::CurrentPort, QStringLiteral("LPT1"));
    EXPECT_TRUE(Globals::SpooledLpt(1));
}

// The printer on USB behind a real spooler: the tests' own CUPS daemon, whose stand-in USB backend keeps what
// the queue's device receives.
class RX7PortIOOnCups : public WithPrivateCups<> {};

// With a real spooler the command path still works, and a 3000-byte job must reach the queue's
// device unchanged.
TEST_F(RX7PortIOOnCups, ALongWriteReachesTheQueuesDeviceByteForByte)
{
    FakeSysfs sys;
    RegisteredUsbPrint registered;
    SimulatedPrinter printer;
    printer.setReply("UV", "RX7-300,V1.2\r\n");
    ASSERT_TRUE(cups->addQueue(QStringLiteral("RX7USB"), QStringLiteral("usb://Zelvanix/RX7?serial=C2")));
    UsbPrinterDevice::setExplicit(QStringLiteral("RX7USB"), printer.devicePath());

    RX7PortIO port;
    port.setPortName(QStringLiteral("RX7USB"));
    ASSERT_EQ(port.OpenPort(), 0);
    ASSERT_EQ(Globals::PortKind, 3);
    {
        FakeClock clock(50ms);
        EXPECT_EQ(port.WritePort("UV\r\n", 4, true), 0);
    }
    QString reply;
    EXPECT_EQ(port.ReadPort(reply), 0);
    EXPECT_EQ(reply, QStringLiteral("RX7-300,V1.2\r\n"));

    // Byte i holds i * 13 cut to 8 bits. Because 13 is odd, every run of 256 bytes holds each byte
    // value once, NUL included, so any dropped or altered byte shows.
    QByteArray data(3000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 13);
    EXPECT_EQ(port.WritePort(data, -1, false), 0);
    // The test waits until the queue is idle so that the job has finished before the device's
    // bytes are read.
    ASSERT_TRUE(cups->waitUntilIdle(QStringLiteral("RX7USB")));
    EXPECT_EQ(cups->received(QStringLiteral("RX7USB")), data);
    port.ClosePort();
}
