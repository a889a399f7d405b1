/*
 * Builds a fake sysfs and /dev tree in a temporary folder and points UsbSerialAdapters and
 * Registry at it until destruction. The add methods write attribute files and link class/tty or
 * class/usbmisc entries to device folders, the same way the real kernel tree is laid out.
 */
#include "support/FakeSysfs.h"

#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>

namespace {
// Parent folders are created first, and a newline is appended like in sysfs attribute files; a
// file that cannot be opened is skipped without notice.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text + '\n');
}
} // namespace

FakeSysfs::FakeSysfs()
{
    // class/tty must exist even before any device is added, so a scan finds an empty list.
    QDir().mkpath(sysfs() + QStringLiteral("/class/tty"));
    QDir().mkpath(dev());
    UsbSerialAdapters::setSysfsRoot(sysfs());
    UsbSerialAdapters::setDevRoot(dev());
    Registry::setRoot(registry());
}

FakeSysfs::~FakeSysfs()
{
    // The destructor restores /sys, /dev and an empty registry root regardless of what was set
    // before construction.
    UsbSerialAdapters::setSysfsRoot(QStringLiteral("/sys"));
    UsbSerialAdapters::setDevRoot(QStringLiteral("/dev"));
    Registry::setRoot(QString());
}

void FakeSysfs::addUart(int index, bool present)
{
    writeFile(sysfs() + QStringLiteral("/class/tty/ttyS%1/type").arg(index), present ? "4" : "0");
}

void FakeSysfs::addUsbSerial(const QString& tty, const QString& vid, const QString& pid, const QString& serial,
                             const QString& busPath)
{
    // For example, ttyUSB0 on 1-1 gets its ids in .../usb1/1-1, its tty folder at
    // .../usb1/1-1/1-1:1.0/ttyUSB0, and a class/tty/ttyUSB0/device link to that folder.
    const QString usb = sysfs() + QStringLiteral("/devices/pci0000:00/usb1/") + busPath;
    writeFile(usb + QStringLiteral("/idVendor"), vid.toLatin1());
    writeFile(usb + QStringLiteral("/idProduct"), pid.toLatin1());
    if (!serial.isEmpty())
        writeFile(usb + QStringLiteral("/serial"), serial.toLatin1());
    const QString ttyDir = usb + QStringLiteral("/") + busPath + QStringLiteral(":1.0/") + tty;
    QDir().mkpath(ttyDir);
    const QString classDir = sysfs() + QStringLiteral("/class/tty/") + tty;
    QDir().mkpath(classDir);
    QFile::link(ttyDir, classDir + QStringLiteral("/device"));
}

// Only the class entry is removed; the device folders under devices stay.
void FakeSysfs::remove(const QString& tty) { QDir(sysfs() + QStringLiteral("/class/tty/") + tty).removeRecursively(); }

void FakeSysfs::addUsbPrinter(int n, const QString& make, const QString& model, const QString& serial,
                              const QString& busPath)
{
    const QString usb = sysfs() + QStringLiteral("/devices/pci0000:00/usb2/") + busPath;
    // Every fake printer gets the same vendor and product ids, so only the device id string and
    // serial tell them apart.
    writeFile(usb + QStringLiteral("/idVendor"), "2c5d");
    writeFile(usb + QStringLiteral("/idProduct"), "0001");
    if (!serial.isEmpty())
        writeFile(usb + QStringLiteral("/serial"), serial.toLatin1());
    const QString interfaceDir = usb + QStringLiteral("/") + busPath + QStringLiteral(":1.0");
    // For example, make Acme, model P1 and serial S9 give "MFG:Acme;MDL:P1;CMD:EPL2;SN:S9;".
    QByteArray id = "MFG:" + make.toLatin1() + ";MDL:" + model.toLatin1() + ";CMD:EPL2;";
    if (!serial.isEmpty())
        id += "SN:" + serial.toLatin1() + ";";
    writeFile(interfaceDir + QStringLiteral("/ieee1284_id"), id);
    const QString classDir = sysfs() + QStringLiteral("/class/usbmisc/lp%1").arg(n);
    QDir().mkpath(classDir);
    QFile::link(interfaceDir, classDir + QStringLiteral("/device"));
}
