/*
 * Tests UsbPrinterDevice in two parts. nodeFor resolves a print queue's device URI to a usb/lp
 * node found in a fake sysfs, and a setExplicit entry for that queue takes precedence. A device
 * object opens a node, writes commands and reads replies from a simulated printer while a fake
 * clock measures waits. Opening is exclusive: a second opener gets EBUSY until the first one
 * closes.
 */
#include "platform/devices/UsbPrinterDevice.h"
#include "support/FakeClock.h"
#include "support/FakeSysfs.h"
#include "support/SimulatedPrinter.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(UsbPrinterDeviceTest, NodeOfAQueueFromItsEntryOrItsUsbDevice)
{
    FakeSysfs sys;
    sys.addUsbPrinter(0, QStringLiteral("Other"), QStringLiteral("Box"), QStringLiteral("X9"), QStringLiteral("2-1"));
    sys.addUsbPrinter(1, QStringLiteral("Zelvanix"), QStringLiteral("RX7"), QStringLiteral("A17"),
                      QStringLiteral("2-2"));
    sys.addUsbPrinter(2, QStringLiteral("Zelvanix"), QStringLiteral("RX7 Plus"), QString(), QStringLiteral("2-3"));
    const QString dev = sys.dev() + QStringLiteral("/usb/lp");
    struct Case {
        const char* uri;
        QString node;
    };
    // Make and model match ignoring case, after percent-decoding, and in full: RX7 with serial A17
    // is lp1, not the RX7 Plus at lp2. A serial no printer has gives nothing, and a URI without a
    // serial takes the printer with that model. Extra query parameters are ignored, and schemes
    // other than usb give nothing.
    const Case cases[] = {
        {"usb://Zelvanix/RX7?serial=A17", dev + QStringLiteral("1")},
        {"usb://Zelvanix/RX7?serial=NOPE", QString()},
        {"usb://Zelvanix/RX7%20Plus", dev + QStringLiteral("2")},
        {"usb://zelvanix/rx7%20plus?interface=0", dev + QStringLiteral("2")},
        {"socket://192.0.2.1", QString()},
        {"file:///dev/usb/lp1", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsbPrinterDevice::nodeFor(QStringLiteral("Q"), QString::fromLatin1(c.uri)), c.node) << c.uri;

    // An explicit entry wins over anything sysfs says.
    UsbPrinterDevice::setExplicit(QStringLiteral("Q"), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(UsbPrinterDevice::nodeFor(QStringLiteral("Q"), QStringLiteral("usb://Zelvanix/RX7?serial=A17")),
              QStringLiteral("/dev/pts/77"));
    // The explicit entry belongs to queue Q only, so another queue with the same URI still
    // resolves through sysfs.
    EXPECT_EQ(UsbPrinterDevice::nodeFor(QStringLiteral("Other"), QStringLiteral("usb://Zelvanix/RX7?serial=A17")),
              dev + QStringLiteral("1"));
}

TEST(UsbPrinterDeviceTest, CommandGoesOutWholeAndTheReplyComesBack)
{
    SimulatedPrinter printer;
    printer.setReply(QByteArray("U\0V", 3), "RX7-300,V1.2\r\n");
    FakeClock clock(50ms);
    UsbPrinterDevice device;
    ASSERT_TRUE(device.open(printer.devicePath()));
    // The command carries a NUL, and received() must equal all five bytes, so write may not stop
    // at it.
    const QByteArray command("U\0V\r\n", 5);
    ASSERT_TRUE(device.write(command, 1000ms));
    EXPECT_EQ(device.readReply(10000ms, 500ms), QByteArray("RX7-300,V1.2\r\n"));
    EXPECT_EQ(printer.received(), command);

    // A printer that says nothing: empty, after the start time-out on the clock.
    printer.setSilent(true);
    ASSERT_TRUE(device.write("UM\r\n", 1000ms));
    const auto before = clock.elapsed();
    // The first argument bounds the wait for a reply to begin, so a silent printer must cost at
    // least that long on the clock.
    EXPECT_TRUE(device.readReply(1000ms, 400ms).isEmpty());
    EXPECT_GE(clock.elapsed() - before, 1000ms);
}

TEST(UsbPrinterDeviceTest, ANodeHeldOrMissingDoesNotOpen)
{
    SimulatedPrinter printer;
    UsbPrinterDevice first;
    ASSERT_TRUE(first.open(printer.devicePath()));
    UsbPrinterDevice second;
    EXPECT_FALSE(second.open(printer.devicePath()));
    EXPECT_EQ(second.lastError(), EBUSY);
    first.close();
    EXPECT_TRUE(second.open(printer.devicePath()));

    UsbPrinterDevice missing;
    EXPECT_FALSE(missing.open(QStringLiteral("/nonexistent/usb/lp0")));
    EXPECT_FALSE(missing.write("x", 10ms));
}
