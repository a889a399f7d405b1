/*
 * Tests UsbQueuePortIO, whose overridable hooks decide how a USB print queue is opened and
 * written. RecordingPortIO counts preparePortName calls and records every writeUsb request,
 * returning 7 from it. So a result of 7 shows the USB hook was taken, and 0 shows the shared file
 * path was. Each open sets Globals::PortKind, and the box for a USB printer that cannot be opened
 * takes its title from boxTitle.
 */
#include "modeltool/common/Globals.h"
#include "modeltool/link/UsbQueuePortIO.h"
#include "platform/devices/UsbPrinterDevice.h"
#include "support/FakeClock.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/RegisteredUsbPrint.h"
#include "support/ScriptedSpooler.h"
#include "support/SimulatedPrinter.h"
#include "support/UsbOpenFailure.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QString usbQueue = QStringLiteral("RX7 on USB");

// Keeps what the shared opens and writes hand to the hooks of a port class.
class RecordingPortIO : public UsbQueuePortIO {
public:
    using UsbQueuePortIO::routeWrite;

    int prepared = 0;
    QList<std::pair<QByteArray, bool>> usbWrites; // the bytes asked for, and whether a reply was waited for

protected:
    QString boxTitle() const override { return QStringLiteral("Own title"); }
    void preparePortName() override { ++prepared; }
    int32_t writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse) override
    {
        usbWrites.append({Packet.left(PacketLen), bWaitForResponse});
        // 7 differs from the 0 the shared write returns, so the tests can tell which path a write
        // took.
        return 7;
    }
};

} // namespace

TEST(UsbQueuePortIO, AUsbPrinterThatCannotBeOpenedShowsTheBoxUnderTheClassTitleAndGivesOne)
{
    FakeSysfs sys; // a store in which the component is not registered
    ScriptedSpooler spooler;
    spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7"));
    FakeMessageBox boxes;
    RecordingPortIO port;
    port.setPortName(usbQueue);
    // The component is not registered in the FakeSysfs store, so the open fails with a box under
    // boxTitle and preparePortName is never reached.
    testenv::expectUsbOpenFailure(port, boxes, QStringLiteral("Own title"));
    EXPECT_EQ(port.prepared, 0);
}

TEST(UsbQueuePortIO, OtherPortsArePreparedAndWrittenTheSharedWayAPrinterOnUsbByItsHook)
{
    FakeSysfs sys;
    RegisteredUsbPrint registered;
    ScriptedSpooler spooler;
    SimulatedPrinter printer;
    FakeMessageBox boxes;
    spooler.addQueue(usbQueue, QStringLiteral("usb://Zelvanix/RX7?serial=1"));
    UsbPrinterDevice::setExplicit(usbQueue, printer.devicePath());
    FakeClock clock(50ms);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prn"));
    RecordingPortIO other;
    other.setPortName(QStringLiteral("FILE:") + file);
    // PortKind is preset to the USB kind to show that opening a file port sets it back to 2.
    Globals::PortKind = UsbQueuePortIO::UsbPrinterKind;
    ASSERT_EQ(other.OpenPort(), 0);
    EXPECT_EQ(other.prepared, 1);
    EXPECT_EQ(Globals::PortKind, 2); // every open sets it
    EXPECT_EQ(other.WritePort("UV\r\n", 4), 0);
    // On a file port, both WritePort and routeWrite write to the file and return 0, even when a
    // reply is awaited, and writeUsb is never called.
    EXPECT_EQ(other.routeWrite("UM", 2, true), 0);
    other.ClosePort();
    EXPECT_TRUE(other.usbWrites.isEmpty());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("UV\r\nUM"));

    RecordingPortIO usb;
    usb.setPortName(usbQueue);
    // A USB queue skips preparePortName. WritePort reaches writeUsb without waiting for a reply,
    // and routeWrite passes its flag on.
    ASSERT_EQ(usb.OpenPort(), 0);
    EXPECT_EQ(usb.prepared, 0);
    EXPECT_EQ(Globals::PortKind, UsbQueuePortIO::UsbPrinterKind);
    EXPECT_EQ(usb.WritePort("UV\r\n", 4), 7);
    EXPECT_EQ(usb.routeWrite("UM", 2, true), 7);
    const QList<std::pair<QByteArray, bool>> expected{{"UV\r\n", false}, {"UM", true}};
    EXPECT_EQ(usb.usbWrites, expected);
    usb.ClosePort();
    EXPECT_TRUE(boxes.shown.empty());
}
