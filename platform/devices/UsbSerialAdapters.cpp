/*
 * Lists USB serial ttys by reading sysfs: it takes ttyUSB* and ttyACM* names, climbs from each one
 * to its USB device folder, and builds the id text from the vendor id, product id and serial.
 * FtdiBusView turns each scan into a registry tree whose port names come from PortMap. The sysfs
 * and /dev roots live in function-local statics that every call shares, so a root that is set
 * applies to all later scans and node paths.
 */
#include "platform/devices/UsbSerialAdapters.h"

#include "platform/devices/PortMap.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <dirent.h>

namespace {

QString& sysfsSlot()
{
    static QString root = QStringLiteral("/sys");
    return root;
}

QString& devSlot()
{
    static QString root = QStringLiteral("/dev");
    return root;
}

// Reads at most 256 bytes as Latin-1 and trims them; a missing file gives an empty text.
QString readAttribute(const QString& dir, const char* name)
{
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.read(256)).trimmed();
}

// The USB device folder above a tty: the first ancestor that carries vendor and product ids.
QString usbDeviceDir(const QString& ttyDevice)
{
    // Climbs at most six levels from the resolved path and stops at "/" or at an empty path.
    QString dir = QFileInfo(ttyDevice).canonicalFilePath();
    for (int level = 0; level < 6 && !dir.isEmpty() && dir != QLatin1String("/"); ++level) {
        if (QFileInfo::exists(dir + QStringLiteral("/idVendor")) && QFileInfo::exists(dir + QStringLiteral("/idProduct")))
            return dir;
        dir = QFileInfo(dir).path();
    }
    return QString();
}

class FtdiBusView : public RegistryOverlay {
public:
    // The tree is rebuilt from a fresh scan on every snapshot. comNumberOf() assigns a number to
    // an adapter it has not seen, and adapters left with 0 are skipped.
    RegistryNode snapshot() const override
    {
        RegistryNode root;
        for (const UsbSerialAdapter& a : UsbSerialAdapters::scan()) {
            const int com = PortMap::comNumberOf(a.idText);
            if (com <= 0)
                continue;
            RegistryNode& params = root.subkey(a.idText).subkey(QStringLiteral("0000")).subkey(
                QStringLiteral("Device Parameters"));
            // For COM 5 the data is "COM5" followed by a terminating NUL byte, as REG_SZ data
            // carries it.
            params.setValue(QStringLiteral("PortName"), REG_SZ, "COM" + QByteArray::number(com) + '\0');
        }
        return root;
    }
};

} // namespace

QList<UsbSerialAdapter> UsbSerialAdapters::scan()
{
    QList<UsbSerialAdapter> found;
    const QDir ttys(sysfsRoot() + QStringLiteral("/class/tty"));
    // Read by name alone: every COM port that is not a UART asks again, and a listing that gathers each entry's
    // file information over the tens of terminals in the folder cost about 2 ms per port list.
    QStringList names;
    if (DIR* dir = ::opendir(QFile::encodeName(ttys.path()).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, "ttyUSB", 6) == 0 || std::strncmp(entry->d_name, "ttyACM", 6) == 0)
                names.append(QFile::decodeName(entry->d_name));
        }
        ::closedir(dir);
    }
    // The sort is by text, so ttyUSB10 comes before ttyUSB2.
    names.sort();
    for (const QString& tty : names) {
        const QString usb = usbDeviceDir(ttys.filePath(tty) + QStringLiteral("/device"));
        if (usb.isEmpty())
            continue;
        QString serial = readAttribute(usb, "serial");
        // Without a serial, the USB device folder's name stands in for it.
        if (serial.isEmpty())
            serial = QFileInfo(usb).fileName();
        // For example, vendor "1a2b", product "3c4d" and serial "X1" give "VID_1A2B+PID_3C4D+X1".
        const QString id = QStringLiteral("VID_%1+PID_%2+%3")
                               .arg(readAttribute(usb, "idVendor").toUpper(), readAttribute(usb, "idProduct").toUpper(),
                                    serial);
        // The device path is built from devRoot(), not from sysfs.
        found.append(UsbSerialAdapter{id, tty, devRoot() + QLatin1Char('/') + tty});
    }
    return found;
}

void UsbSerialAdapters::mountRegistryView()
{
    Registry::mount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS"),
                    std::make_shared<FtdiBusView>());
}

void UsbSerialAdapters::setSysfsRoot(const QString& root) { sysfsSlot() = root; }
QString UsbSerialAdapters::sysfsRoot() { return sysfsSlot(); }
void UsbSerialAdapters::setDevRoot(const QString& root) { devSlot() = root; }
QString UsbSerialAdapters::devRoot() { return devSlot(); }
