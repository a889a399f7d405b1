/*
 * Tests TPortIO, which opens a port text, writes to it in blocks and reads replies; the targets
 * are temporary print files, /dev/full and a simulated serial printer reached through PortMap.
 * OpenPort checks and normalises the port text. Writes return 0, -2 for a failed or timed-out
 * transfer, or -3 when AbortIO ends one; GetIOState reports idle or busy plus the bytes the last
 * transfer moved. Between blocks and while a held line waits, events are pumped with the object
 * busy, so handlers may query or abort it but not close it. CloseAfterError closes or releases the
 * object after a failure.
 */
#include "modeltool/link/TPortIO.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "platform/base/ComError.h"
#include "platform/devices/PortMap.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeEventPump.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/FileBytes.h"
#include "support/SimulatedPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Letters A to Z repeating, so a short or shifted copy fails a byte comparison, and
// pattern(n).left(k) equals pattern(k).
QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>('A' + i % 26);
    return data;
}

class TPortIOTest : public ::testing::Test {
protected:
    FakeSysfs sys; // private registry store and port map
    QTemporaryDir dir;
    FakeMessageBox boxes;
};

} // namespace

TEST_F(TPortIOTest, PortTextsAreNormalisedOrRefused)
{
    // Both COM ports map to a path that does not exist, so every accepted text opens with -1
    // rather than raising.
    PortMap::setExplicit(QStringLiteral("COM1"), dir.filePath(QStringLiteral("nothing-here")));
    PortMap::setExplicit(QStringLiteral("COM12"), dir.filePath(QStringLiteral("nothing-here")));
    struct Case {
        const char* text;
        const char* normalised; // nullptr: error 1
    };
    // Accepted are COM with one or two digits and a colon, also when wrapped as USB (COMn:), which
    // is cut down to COMn:. A missing colon, LPT without a number, PRN:, an unknown name, three
    // digits or a broken USB form raise error 1.
    const Case cases[] = {
        {"COM1:", "COM1:"},   {"COM12:", "COM12:"},    {"USB (COM1:)", "COM1:"}, {"USB (COM12:)", "COM12:"},
        {"COM1", nullptr},    {"LPT:", nullptr},       {"PRN:", nullptr},        {"XYZ1:", nullptr},
        {"COM123:", nullptr}, {"USB COM1:)", nullptr},
    };
    for (const Case& c : cases) {
        TPortIO port;
        port.setPortName(QString::fromLatin1(c.text));
        int32_t rc = 99;
        const int error = errorOf([&] { rc = port.OpenPort(false, 10000); });
        if (c.normalised) {
            EXPECT_EQ(error, 0) << c.text;
            EXPECT_EQ(rc, -1) << c.text; // the mapped device does not exist
            EXPECT_EQ(port.PortName(), QString::fromLatin1(c.normalised)) << c.text;
        } else {
            EXPECT_EQ(error, 1) << c.text;
        }
    }
}

TEST_F(TPortIOTest, PrintFilesCreateTruncateAndAppend)
{
    FakeClock clock(std::chrono::milliseconds(1));
    const QString path = dir.filePath(QStringLiteral("job.prn"));
    TPortIO port;
    port.setPortName(QStringLiteral("FILE:") + path);
    // Appending needs an existing file: the open fails with -1, leaves the object closed and
    // creates nothing.
    EXPECT_EQ(port.OpenPort(true), -1); // appending to a missing file
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(QFile::exists(path));

    // An open without append creates or truncates the file, so only the second text is left. After
    // the open, PortName holds the bare path.
    for (const QByteArray& text : {QByteArray("first"), QByteArray("EI\r\n")}) {
        port.setPortName(QStringLiteral("FILE:") + path);
        ASSERT_EQ(port.OpenPort(false), 0);
        EXPECT_EQ(port.PortName(), path);
        EXPECT_EQ(port.WritePort(text, text.size()), 0);
        port.ClosePort();
    }
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("EI\r\n"));
    // The FILE prefix is matched in either case, and appending adds to the end of the file.
    port.setPortName(QStringLiteral("file:") + path);
    ASSERT_EQ(port.OpenPort(true), 0);
    EXPECT_EQ(port.WritePort("more", 4), 0);
    port.ClosePort();
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("EI\r\nmore"));

    // Each misuse here raises error 1: closing a closed object, a bare path as port text, reading
    // a print file, opening an open object, and a length beyond the data.
    EXPECT_EQ(errorOf([&] { port.ClosePort(); }), 1);
    QByteArray buffer(8, '\0');
    port.setPortName(path); // the bare path left by the last open is no port text
    EXPECT_EQ(errorOf([&] { port.OpenPort(false); }), 1);
    port.setPortName(QStringLiteral("FILE:") + path);
    ASSERT_EQ(port.OpenPort(false), 0);
    EXPECT_EQ(errorOf([&] { port.ReadPort(buffer, 8); }), 1); // only serial ports are read
    EXPECT_EQ(errorOf([&] { port.OpenPort(false); }), 1);
    EXPECT_EQ(errorOf([&] { port.WritePort("abc", 4); }), 1); // longer than the packet
    port.ClosePort();
}

TEST_F(TPortIOTest, APrintFileIsOpenedInPlaceForOnePortObject)
{
    FakeClock clock(std::chrono::milliseconds(1));
    const QString path = dir.filePath(QStringLiteral("new.prn"));
    TPortIO first;
    first.setPortName(QStringLiteral("FILE:") + path);
    ASSERT_EQ(first.OpenPort(false), 0);
    EXPECT_TRUE(QFile::exists(path));
    TPortIO second;
    second.setPortName(QStringLiteral("FILE:") + path);
    // A print file held open by one object cannot be opened by a second, which gets -1 and stays
    // closed.
    EXPECT_EQ(second.OpenPort(false), -1);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(first.WritePort("EI\r\n", 4), 0);
    first.ClosePort();
    EXPECT_EQ(testenv::fileBytes(path), QByteArray("EI\r\n"));

    // A write error (a full disk) is -2, with the count of what got through.
    TPortIO full;
    full.setPortName(QStringLiteral("FILE:/dev/full"));
    ASSERT_EQ(full.OpenPort(false), 0);
    EXPECT_EQ(full.WritePort(pattern(600), 600), -2);
    int32_t count = -1;
    EXPECT_TRUE(full.GetIOState(count));
    EXPECT_EQ(count, 0);
    full.ClosePort();
}

TEST_F(TPortIOTest, BlocksPausesAndAbort)
{
    FakeClock clock(std::chrono::milliseconds(1));
    FakeEventPump pump;
    const QString path = dir.filePath(QStringLiteral("blocks.prn"));
    struct Case {
        int length;
        int pumps;
    };
    // Events are pumped once after each full 512-byte block and never after a short last one. So
    // 1024 and 1030 bytes pump twice, 511 and 0 bytes not at all, and every byte reaches the file.
    for (const Case c : {Case{0, 0}, Case{1024, 2}, Case{1030, 2}, Case{511, 0}}) {
        const int before = pump.pumps();
        TPortIO port;
        port.setPortName(QStringLiteral("FILE:") + path);
        ASSERT_EQ(port.OpenPort(false), 0);
        const QByteArray data = pattern(c.length);
        EXPECT_EQ(port.WritePort(data, c.length), 0);
        int32_t moved = -1;
        EXPECT_TRUE(port.GetIOState(moved));
        EXPECT_EQ(moved, c.length);
        port.ClosePort();
        EXPECT_EQ(testenv::fileBytes(path), data) << c.length;
        EXPECT_EQ(pump.pumps() - before, c.pumps) << c.length;
    }

    TPortIO port;
    // During the transfer GetIOState is false and ClosePort raises 1. AbortIO at the pump after
    // the second block, with 1024 bytes moved, ends the write with -3, and exactly those bytes are
    // in the file.
    pump.onPump = [&](int n) {
        int32_t moved = 0;
        EXPECT_FALSE(port.GetIOState(moved)); // busy during the transfer
        if (n == pump.pumps() && moved == 1024)
            port.AbortIO();
        EXPECT_EQ(errorOf([&] { port.ClosePort(); }), 1);
    };
    port.setPortName(QStringLiteral("FILE:") + path);
    ASSERT_EQ(port.OpenPort(false), 0);
    EXPECT_EQ(port.WritePort(pattern(2000), 2000), -3);
    int32_t moved = 0;
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(moved, 1024);
    pump.onPump = nullptr;
    port.ClosePort();
    EXPECT_EQ(testenv::fileBytes(path), pattern(2000).left(1024));

    // AbortIO while idle is not remembered, so the next 1500-byte write completes.
    port.AbortIO(); // nothing runs: no effect on the next transfer
    port.setPortName(QStringLiteral("FILE:") + path);
    ASSERT_EQ(port.OpenPort(false), 0);
    EXPECT_EQ(port.WritePort(pattern(1500), 1500), 0);
    port.ClosePort();
}

TEST_F(TPortIOTest, WriteOnAClosedObjectFails)
{
    TPortIO port;
    // Writing with nothing open is a failed transfer, not a raised error, and it leaves the object
    // idle with 0 moved.
    EXPECT_EQ(port.WritePort("abc", 3), -2);
    int32_t moved = -1;
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(moved, 0);
}

TEST_F(TPortIOTest, SerialQueryAndReplyOnTheSimulatedPrinter)
{
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM3"), printer.devicePath());
    printer.setReply("UV", "UKQ1935HLU     V4.70"); // 20 bytes

    TPortIO port;
    port.setPortName(QStringLiteral("USB (COM3:)"));
    // The USB (COM3:) form is normalised to COM3:, and a second object cannot open the same device
    // while the first holds it.
    ASSERT_EQ(port.OpenPort(false, 1000), 0);
    EXPECT_EQ(port.PortName(), QStringLiteral("COM3:"));

    TPortIO second;
    second.setPortName(QStringLiteral("COM3:"));
    EXPECT_EQ(second.OpenPort(false, 1000), -1);

    EXPECT_EQ(port.WritePort("UV\r\n", 4), 0);
    // A 41-byte read that gets only the 20-byte reply still succeeds and counts 41, leaving the
    // other 21 buffer bytes as they were.
    QByteArray reply(41, 'x');
    EXPECT_EQ(port.ReadPort(reply, 41), 0);
    int32_t moved = 0;
    port.GetIOState(moved);
    EXPECT_EQ(moved, 41);
    EXPECT_EQ(reply.left(20), QByteArray("UKQ1935HLU     V4.70"));
    EXPECT_EQ(reply.mid(20), QByteArray(21, 'x'));
    port.ClosePort();
    EXPECT_EQ(printer.received(), QByteArray("UV\r\n"));

    // A silent printer: a short last block is a success, a full block that comes back short is not.
    printer.setSilent(true);
    port.setPortName(QStringLiteral("COM3:"));
    ASSERT_EQ(port.OpenPort(false, 50), 0);
    // With 50 ms time-outs, 41 bytes are a single short block, while 600 bytes start with a full
    // 512-byte block that comes back empty.
    QByteArray buffer(600, '\0');
    EXPECT_EQ(port.ReadPort(buffer, 41), 0);
    EXPECT_EQ(port.ReadPort(buffer, 600), -2);
    port.ClosePort();
}

TEST_F(TPortIOTest, HangUpMidWriteFailsAndThePortStillCloses)
{
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM2"), printer.devicePath());
    TPortIO port;
    port.setPortName(QStringLiteral("COM2:"));
    ASSERT_EQ(port.OpenPort(false, 10000), 0);
    printer.hangUp();
    EXPECT_EQ(port.WritePort(pattern(2000), 2000), -2);
    EXPECT_NO_THROW(port.ClosePort());
    EXPECT_FALSE(port.isOpen());
}

TEST_F(TPortIOTest, HeldPortsAreFlaggedWithANoticeOnlyWhenAsked)
{
    FakeClock clock(std::chrono::milliseconds(1));
    // A plain file where a device is expected opens but cannot be set up: the port is held.
    const QString fake = dir.filePath(QStringLiteral("held"));
    QFile(fake).open(QIODevice::WriteOnly);
    PortMap::setExplicit(QStringLiteral("LPT1"), fake);
    PortMap::setExplicit(QStringLiteral("LPT12"), fake);
    PortMap::setExplicit(QStringLiteral("COM5"), fake);
    Globals::AppTitle = QStringLiteral("RM3 Tool");

    // Each open must succeed and each one-byte write must go through, even though the port is
    // held.
    auto openClose = [&](const char* name) {
        TPortIO port;
        port.setPortName(QString::fromLatin1(name));
        EXPECT_EQ(port.OpenPort(false, 10000), 0) << name;
        EXPECT_EQ(port.WritePort("x", 1), 0);
        port.ClosePort();
    };

    // With both notice flags at 0, no box appears and the held port is recorded in SpooledLpt and
    // CurrentPort. Each new held port replaces the last, so LPT12 clears LPT1 and COM5 clears
    // LPT12.
    Globals::NoticeHeldFontPort = 0;
    Globals::NoticeHeldFirmwarePort = 0;
    openClose("LPT1:");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(Globals::SpooledLpt(1));
    EXPECT_EQ(Globals::CurrentPort, QStringLiteral("LPT1:"));

    openClose("LPT12:");
    EXPECT_TRUE(Globals::SpooledLpt(12));
    EXPECT_FALSE(Globals::SpooledLpt(1));

    Globals::NoticeHeldFontPort = 2; // the second font of a download: no notice
    openClose("COM5:");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Globals::NoticeHeldFontPort, 2);
    EXPECT_TRUE(Globals::SpooledCom(5));
    EXPECT_FALSE(Globals::SpooledLpt(12));

    // With both flags at 1, two boxes appear; the first is an information box (64) under AppTitle
    // naming COM5: twice. Both flags drop to 0, so the next open of the same port shows nothing.
    Globals::NoticeHeldFontPort = 1;
    Globals::NoticeHeldFirmwarePort = 1;
    openClose("COM5:");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].style, 64);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("RM3 Tool"));
    EXPECT_EQ(boxes.shown[0].text.count(QStringLiteral("COM5:")), 2);
    EXPECT_EQ(Globals::NoticeHeldFontPort, 0);
    EXPECT_EQ(Globals::NoticeHeldFirmwarePort, 0);
    openClose("COM5:");
    EXPECT_EQ(boxes.shown.size(), 2u);
    // The held COM record is global, so it is cleared to keep it from reaching later tests.
    Globals::SpooledCom.clear();
}

TEST_F(TPortIOTest, XoffHeldPastTheWriteTimeOutEndsTheWriteWithTheTrueCount)
{
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM4"), printer.devicePath());
    TPortIO port;
    port.setPortName(QStringLiteral("COM4:"));
    ASSERT_EQ(port.OpenPort(false, 10000), 0);
    // The first 512 bytes reach the printer under the real clock; only after that does FakeClock
    // take over for the stalled write.
    ASSERT_EQ(port.WritePort(pattern(512), 512), 0);
    ASSERT_TRUE(printer.waitForBytes(512, std::chrono::seconds(5)));
    ASSERT_TRUE(printer.stall()) << "the line did not obey XOFF";
    FakeClock clock(std::chrono::milliseconds(500)); // the 10 s write time-out passes after a few looks
    // With the line held, the whole 2000 bytes time out: -2 with 0 moved, since none of it reached
    // the printer.
    EXPECT_EQ(port.WritePort(pattern(2000), 2000), -2);
    int32_t moved = -1;
    port.GetIOState(moved);
    EXPECT_EQ(moved, 0);
    port.ClosePort();
    EXPECT_EQ(printer.received(), pattern(512));
    EXPECT_FALSE(port.isOpen());
}

// A printer that holds the line with XOFF does not freeze the program: events run while the block waits, under
// the same rules as between blocks (the object is busy), and Cancel ends the waiting block.
TEST_F(TPortIOTest, EventsRunWhileThePrinterHoldsTheLineAndCancelEndsTheWait)
{
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM4"), printer.devicePath());
    FakeEventPump pump;
    TPortIO port;
    port.setPortName(QStringLiteral("COM4:"));
    ASSERT_EQ(port.OpenPort(false, 10000), 0);
    ASSERT_TRUE(printer.stall()) << "the line did not obey XOFF";
    int busyPumps = 0;
    // Each pump while the block waits finds the object busy and unclosable. The third such pump
    // resumes the printer, after which the 1000 bytes complete.
    pump.onPump = [&](int) {
        int32_t moved = -1;
        if (port.GetIOState(moved))
            return;
        EXPECT_EQ(errorOf([&] { port.ClosePort(); }), 1);
        if (++busyPumps == 3)
            printer.resume();
    };
    EXPECT_EQ(port.WritePort(pattern(1000), 1000), 0);
    EXPECT_GE(busyPumps, 3);
    ASSERT_TRUE(printer.waitForBytes(1000, std::chrono::seconds(5)));

    ASSERT_TRUE(printer.stall());
    // busyPumps keeps counting from the first write, so the abort falls a few pumps into this one.
    // It ends the waiting 600-byte block with -3 and 0 moved, and the printer gets none of it.
    pump.onPump = [&](int) {
        if (++busyPumps == 6)
            port.AbortIO();
    };
    EXPECT_EQ(port.WritePort(pattern(600), 600), -3);
    int32_t moved = -1;
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_EQ(moved, 0);
    pump.onPump = nullptr;
    port.ClosePort();
    printer.resume();
    EXPECT_EQ(printer.received(), pattern(1000));
}

TEST_F(TPortIOTest, AHandlerThatRaisesBetweenBlocksLeavesTheObjectUsable)
{
    FakeClock clock(std::chrono::milliseconds(1));
    FakeEventPump pump;
    // The exception from the handler leaves WritePort carrying its own number, yet the object is
    // idle afterwards and closes without raising.
    pump.onPump = [](int) { throw ComError::standard(ErrorNumbers::InvalidProcedureCall); };
    TPortIO port;
    port.setPortName(QStringLiteral("FILE:") + dir.filePath(QStringLiteral("raise.prn")));
    ASSERT_EQ(port.OpenPort(false), 0);
    EXPECT_EQ(errorOf([&] { port.WritePort(pattern(1024), 1024); }), 5);
    int32_t moved = 0;
    EXPECT_TRUE(port.GetIOState(moved));
    EXPECT_NO_THROW(port.ClosePort());
}

namespace {
// A port object whose close raises and leaves it open, as one whose transfer never ended does.
class StuckPort : public TPortIO {
public:
    // Always raises, so CloseAfterError cannot close this object in place.
    void ClosePort() override { throw ComError::standard(ErrorNumbers::ApplicationDefined); }
};
} // namespace

TEST_F(TPortIOTest, CloseAfterErrorClosesOrReplacesTheObject)
{
    // A null pointer is left null. A closed object and an open one both stay the same object, the
    // open one now closed. An object whose close raises is released, without the error leaving
    // CloseAfterError.
    std::unique_ptr<TPortIO> none;
    TPortIO::CloseAfterError(none);
    EXPECT_EQ(none, nullptr);

    const QString file = QStringLiteral("FILE:") + dir.filePath(QStringLiteral("after.prn"));
    std::unique_ptr<TPortIO> port = std::make_unique<TPortIO>();
    TPortIO* const kept = port.get();
    TPortIO::CloseAfterError(port); // closed already: nothing to do
    ASSERT_EQ(port.get(), kept);
    port->setPortName(file);
    ASSERT_EQ(port->OpenPort(false), 0);
    TPortIO::CloseAfterError(port);
    ASSERT_EQ(port.get(), kept);
    EXPECT_FALSE(port->isOpen());

    std::unique_ptr<TPortIO> stuck = std::make_unique<StuckPort>();
    stuck->setPortName(file);
    ASSERT_EQ(stuck->OpenPort(false), 0);
    EXPECT_NO_THROW(TPortIO::CloseAfterError(stuck));
    EXPECT_EQ(stuck, nullptr); // released; its destructor closed the device
}
