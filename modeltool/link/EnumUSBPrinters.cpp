/*
 * Reads the local print queues from the spooler and sorts them by the driver prefix of their
 * make-and-model and by a port text made from the device URI, which turns Unix device nodes into
 * LPT and COM names.
 */
#include "modeltool/link/EnumUSBPrinters.h"

#include "platform/devices/PrintSpooler.h"

#include <QRegularExpression>

namespace EnumUSBPrinters {
namespace {
bool isDriverOfRX7(const QString& makeAndModel)
{
    // Compares the first 12 characters, the length of the driver prefix, so any model name that
    // starts with it matches.
    return makeAndModel.left(12) == QLatin1String(DriverPrefix);
}

// The number of a device node ("/dev/lp0" gives 0) for the given node prefix, or -1.
int nodeNumber(const QString& path, const QString& prefix)
{
    // Only one or two digits after the escaped prefix match, so "/dev/lp0" gives 0 while
    // "/dev/lp100" and "/dev/lp0x" give -1.
    const QRegularExpression re(QStringLiteral("^%1([0-9]{1,2})$").arg(QRegularExpression::escape(prefix)));
    const auto m = re.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

QString PortText(const QString& deviceUri)
{
    const qsizetype colon = deviceUri.indexOf(QLatin1Char(':'));
    // No colon, or one at the start, means no scheme, and the URI comes back unchanged.
    if (colon <= 0)
        return deviceUri;
    const QString scheme = deviceUri.left(colon).toLower();
    const QString rest = deviceUri.mid(colon + 1);
    if (scheme == QLatin1String("usb"))
        return QStringLiteral("USB") + deviceUri.mid(colon);
    if (scheme == QLatin1String("parallel")) {
        const int n = nodeNumber(rest, QStringLiteral("/dev/lp"));
        // For example "parallel:/dev/lp1" gives "LPT2:", while "parallel:/dev/usb/lp0" gives
        // "LPT:/dev/usb/lp0".
        return n >= 0 ? QStringLiteral("LPT%1:").arg(n + 1) : QStringLiteral("LPT") + deviceUri.mid(colon);
    }
    if (scheme == QLatin1String("serial")) {
        // Options after "?" are dropped before matching, so "serial:/dev/ttyS0?baud=9600" gives
        // "COM1:".
        const int n = nodeNumber(rest.section(QLatin1Char('?'), 0, 0), QStringLiteral("/dev/ttyS"));
        return n >= 0 ? QStringLiteral("COM%1:").arg(n + 1) : QStringLiteral("COM") + deviceUri.mid(colon);
    }
    return deviceUri;
}

void AddUsbPrinters(QStringList& list)
{
    for (const PrintSpooler::Queue& q : PrintSpooler::instance().localQueues()) {
        if (isDriverOfRX7(q.makeAndModel) && PortText(q.deviceUri).left(3) == QLatin1String("USB") && !q.stopped)
            list.append(q.name);
    }
}

int32_t GetPrinterAttribute(const QString& printerName)
{
    const auto q = PrintSpooler::instance().queue(printerName);
    if (!q)
        return 0;
    return AttributeLocal | (q->shared ? AttributeShared : 0) | (q->stopped ? AttributeWorkOffline : 0);
}

bool IsUSBPrinter(const QString& printerName)
{
    const auto q = PrintSpooler::instance().queue(printerName);
    return q && PortText(q->deviceUri).left(3) != QLatin1String("LPT") && isDriverOfRX7(q->makeAndModel);
}
} // namespace EnumUSBPrinters
