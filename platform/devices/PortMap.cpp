/*
 * Maps the port names COMn and LPTn to device paths, and keeps in the registry the COM numbers
 * given to USB serial adapters. devicePath tries, in order, an explicit entry under the ports key,
 * the parallel device for LPT, a built-in UART, and last an adapter present now whose remembered
 * or newly assigned number matches. comNumberOf gives an adapter the lowest number not taken by
 * explicit entries, found UARTs or other remembered adapters, and writes it back, so later calls
 * return the same number.
 */
#include "platform/devices/PortMap.h"

#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <set>

namespace {

const QString kPortsKey = QStringLiteral("SOFTWARE\\Nudo\\Ports");
const QString kAdaptersKey = QStringLiteral("SOFTWARE\\Nudo\\Ports\\Adapters");

// "COM" or "LPT" in any case, then one or two digits. Read by hand: a regular expression is compiled on its first
// use, and the first use comes while every program starts.
bool parsePort(const QString& name, QString& kind, int& number)
{
    const QString text = name.trimmed();
    // Only "COM1" up to "LPT99" in length: three letters plus one or two digits.
    if (text.size() < 4 || text.size() > 5)
        return false;
    const QString prefix = text.left(3).toUpper();
    if (prefix != QLatin1String("COM") && prefix != QLatin1String("LPT"))
        return false;
    int value = 0;
    for (const QChar c : QStringView(text).mid(3)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    kind = prefix;
    number = value;
    // For example " com07 " gives kind "COM" and 7; "COM0" or a number above MaxPort is refused.
    return number >= 1 && number <= PortMap::MaxPort;
}

// A built-in UART that the kernel found hardware for: its port type is not 0 (PORT_UNKNOWN).
bool uartExists(int index)
{
    // COMn corresponds to ttySn-1, so COM1 is checked at ttyS0.
    QFile type(UsbSerialAdapters::sysfsRoot() + QStringLiteral("/class/tty/ttyS%1/type").arg(index));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    const QByteArray t = type.read(16).trimmed();
    return !t.isEmpty() && t != "0";
}

QString explicitDevice(const QString& portName)
{
    // The value name is upper-cased, which makes "com1" and "COM1" one entry; setExplicit writes
    // with the same key form.
    return Registry::readString(HKEY_LOCAL_MACHINE, kPortsKey, portName.toUpper());
}

// COM numbers already spoken for by explicit entries, UARTs and remembered adapters.
std::set<int> takenComNumbers()
{
    std::set<int> taken;
    // A COM number counts as taken when it has an explicit device or its UART (ttyS of number
    // minus one) has hardware.
    for (int n = 1; n <= PortMap::MaxPort; ++n)
        if (!explicitDevice(QStringLiteral("COM%1").arg(n)).isEmpty() || uartExists(n - 1))
            taken.insert(n);
    HKEY key = 0;
    if (Registry::OpenKey(HKEY_LOCAL_MACHINE, kAdaptersKey, key) == ERROR_SUCCESS) {
        QString name;
        for (int i = 0; Registry::EnumValue(key, i, name) == ERROR_SUCCESS; ++i) {
            QString kind;
            int number = 0;
            // The remembered assignments are the values under the adapters key, read back through
            // parsePort.
            if (parsePort(Registry::readString(HKEY_LOCAL_MACHINE, kAdaptersKey, name), kind, number))
                taken.insert(number);
        }
        Registry::CloseKey(key);
    }
    return taken;
}

} // namespace

QString PortMap::devicePath(const QString& portName)
{
    QString kind;
    int number = 0;
    if (!parsePort(portName, kind, number))
        return QString();
    // Rebuilt in normal form, so "com07" looks up the registry entry "COM7".
    const QString port = kind + QString::number(number);
    if (const QString device = explicitDevice(port); !device.isEmpty())
        return device;
    if (kind == QLatin1String("LPT"))
        return UsbSerialAdapters::devRoot() + QStringLiteral("/lp%1").arg(number - 1);
    if (uartExists(number - 1))
        return UsbSerialAdapters::devRoot() + QStringLiteral("/ttyS%1").arg(number - 1);
    // Through comNumberOf this may assign and store numbers for adapters seen for the first time.
    const QString id = adapterAt(number);
    if (id.isEmpty())
        return QString();
    for (const UsbSerialAdapter& a : UsbSerialAdapters::scan())
        if (a.idText == id)
            return a.devicePath;
    return QString();
}

int PortMap::comNumberOf(const QString& adapterIdText)
{
    QString kind;
    int number = 0;
    if (parsePort(Registry::readString(HKEY_LOCAL_MACHINE, kAdaptersKey, adapterIdText), kind, number) &&
        kind == QLatin1String("COM"))
        return number;
    const std::set<int> taken = takenComNumbers();
    // Lowest free number first; 0 when every number up to MaxPort is taken, and then nothing is
    // stored.
    for (int n = 1; n <= MaxPort; ++n) {
        if (!taken.count(n)) {
            Registry::writeString(HKEY_LOCAL_MACHINE, kAdaptersKey, adapterIdText, QStringLiteral("COM%1").arg(n));
            return n;
        }
    }
    return 0;
}

QString PortMap::adapterAt(int comNumber)
{
    // Only adapters present now; a remembered adapter that is unplugged stands for nothing.
    for (const UsbSerialAdapter& a : UsbSerialAdapters::scan())
        if (comNumberOf(a.idText) == comNumber)
            return a.idText;
    return QString();
}

void PortMap::setExplicit(const QString& portName, const QString& devicePath)
{
    // Stored under the upper-cased name, the same form explicitDevice reads.
    Registry::writeString(HKEY_LOCAL_MACHINE, kPortsKey, portName.toUpper(), devicePath);
}
