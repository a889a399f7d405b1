/*
 * Tests that turn DOS-style port names into device nodes built from a fake sysfs tree.
 * UsbSerialAdapters::scan gives each USB serial tty an id text made of vendor, product and either
 * the serial or, when there is none, the USB location. PortMap::devicePath is expected to give COM
 * numbers to UART ttys that have hardware and then to adapters, and to remember which adapter held
 * which number. PortMap::setExplicit overrides that mapping. A last test mounts the adapters as a
 * registry view and unmounts it when done.
 */
#include "platform/devices/PortMap.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

TEST(UsbSerialAdapters, IdTextsFromSysfs)
{
    FakeSysfs sys;
    sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                     QStringLiteral("A1B2C3"));
    sys.addUsbSerial(QStringLiteral("ttyACM0"), QStringLiteral("0b7a"), QStringLiteral("000f"), QString(),
                     QStringLiteral("1-2"));
    // The expected order puts ttyACM0 first although it was added second. Vendor and product
    // appear upper-cased in the id text, and the adapter without a serial is named by its location
    // 1-2.
    const auto found = UsbSerialAdapters::scan();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].idText, QStringLiteral("VID_0B7A+PID_000F+1-2"));
    EXPECT_EQ(found[0].devicePath, sys.dev() + QStringLiteral("/ttyACM0"));
    EXPECT_EQ(found[1].idText, QStringLiteral("VID_0B7A+PID_0011+A1B2C3"));
}

TEST(PortMap, DefaultsOverridesAndRememberedAdapters)
{
    FakeSysfs sys;
    sys.addUart(0);
    sys.addUart(1, false);
    sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"), QStringLiteral("S1"));

    struct Case {
        const char* port;
        QString device;
    };
    // Names match ignoring case and surrounding blanks, and leading zeros are allowed, so " lpt02
    // " is LPT2, i.e. lp1. LPTn reaches lp(n-1) only for n from 1 to 32. COM0, a missing number,
    // trailing text or a non-ASCII digit gives no device.
    const Case cases[] = {
        {"COM1", sys.dev() + "/ttyS0"}, // a UART that exists
        {"com2", sys.dev() + "/ttyUSB0"}, // ttyS1 has no hardware, so the adapter takes COM2
        {"COM3", QString()},
        {"LPT1", sys.dev() + "/lp0"},
        {"LPT32", sys.dev() + "/lp31"},
        {"LPT33", QString()},
        {"COM0", QString()},
        {"PRN", QString()},
        {" lpt02 ", sys.dev() + "/lp1"},
        {"LPT", QString()},
        {"LPT123", QString()},
        {"LPT1:", QString()},
        {"LPT\u0661", QString()}, // a digit, but not 0 to 9
        {"COMX", QString()},
        {"XCOM1", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortMap::devicePath(QString::fromUtf8(c.port)), c.device) << c.port;

    // The adapter keeps COM2 when it comes back under another tty name, after a new adapter took COM3.
    sys.remove(QStringLiteral("ttyUSB0"));
    sys.addUsbSerial(QStringLiteral("ttyUSB1"), QStringLiteral("0b7a"), QStringLiteral("0010"), QStringLiteral("S2"),
                     QStringLiteral("1-3"));
    // COM2 stays reserved for the absent adapter with serial S1, so the new adapter gets COM3.
    // When S1 returns on another tty and location it gets COM2 back, so the number follows the id
    // text and not the port.
    EXPECT_EQ(PortMap::devicePath(QStringLiteral("COM2")), QString());
    EXPECT_EQ(PortMap::devicePath(QStringLiteral("COM3")), sys.dev() + QStringLiteral("/ttyUSB1"));
    sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"), QStringLiteral("S1"),
                     QStringLiteral("1-4"));
    EXPECT_EQ(PortMap::devicePath(QStringLiteral("COM2")), sys.dev() + QStringLiteral("/ttyUSB0"));

    PortMap::setExplicit(QStringLiteral("COM1"), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(PortMap::devicePath(QStringLiteral("COM1")), QStringLiteral("/dev/pts/7"));
}

TEST(PortMap, AdaptersAppearAsTheDriverKeyTree)
{
    FakeSysfs sys;
    sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                     QStringLiteral("A1B2C3"));
    UsbSerialAdapters::mountRegistryView();
    EXPECT_EQ(Registry::readString(HKEY_LOCAL_MACHINE,
                                   QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0B7A+PID_0011+A1B2C3"
                                                  "\\0000\\Device Parameters"),
                                   QStringLiteral("PortName")),
              QStringLiteral("COM1"));
    testenv::unmountAdapterRegistryView();
}
