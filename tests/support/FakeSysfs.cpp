#include "support/FakeSysfs.h"

#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>

namespace {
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
    QDir().mkpath(sysfs() + QStringLiteral("/class/tty"));
    QDir().mkpath(dev());
    UsbSerialAdapters::setSysfsRoot(sysfs());
    UsbSerialAdapters::setDevRoot(dev());
    Registry::setRoot(registry());
}

FakeSysfs::~FakeSysfs()
{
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

void FakeSysfs::remove(const QString& tty) { QDir(sysfs() + QStringLiteral("/class/tty/") + tty).removeRecursively(); }
