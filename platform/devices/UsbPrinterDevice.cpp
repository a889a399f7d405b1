#include "platform/devices/UsbPrinterDevice.h"

#include "platform/devices/DeviceNode.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"
#include "platform/system/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

const QString kUsbPrintersKey = QStringLiteral("SOFTWARE\\Nudo\\Ports\\UsbPrinters");

// Reads at most 1024 bytes and trims them; a missing or unreadable attribute gives an empty text.
QString readAttribute(const QString& dir, const QString& name)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.read(1024)).trimmed();
}

// A field of an IEEE 1284 device id ("MFG:Zelvanix;MDL:RX7;SN:123;"), under its short or long key.
QString idField(const QString& deviceId, const QString& shortKey, const QString& longKey)
{
    // Only the first colon splits key from value, so a value may itself contain colons. For
    // example, in "MFG:Maker;MDL:Model 1;", the key MDL gives "Model 1".
    for (const QString& part : deviceId.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = part.left(colon).trimmed();
        if (key.compare(shortKey, Qt::CaseInsensitive) == 0 || key.compare(longKey, Qt::CaseInsensitive) == 0)
            return part.mid(colon + 1).trimmed();
    }
    return QString();
}

struct UsbIdentity {
    QString make;
    QString model;
    QString serial;
};

// What a usblp node's device says of itself: its device id first, the USB descriptors' strings after.
UsbIdentity identityOf(const QString& classEntry)
{
    // The entry's device link resolves to the USB interface folder, which holds ieee1284_id; its
    // parent folder supplies the descriptor strings.
    const QString interfaceDir = QFileInfo(classEntry + QStringLiteral("/device")).canonicalFilePath();
    const QString deviceDir = QFileInfo(interfaceDir).path();
    const QString deviceId = readAttribute(interfaceDir, QStringLiteral("ieee1284_id"));
    UsbIdentity id;
    id.make = idField(deviceId, QStringLiteral("MFG"), QStringLiteral("MANUFACTURER"));
    id.model = idField(deviceId, QStringLiteral("MDL"), QStringLiteral("MODEL"));
    id.serial = idField(deviceId, QStringLiteral("SN"), QStringLiteral("SERIALNUMBER"));
    // Each descriptor string fills in only a field the device id left empty.
    if (id.make.isEmpty())
        id.make = readAttribute(deviceDir, QStringLiteral("manufacturer"));
    if (id.model.isEmpty())
        id.model = readAttribute(deviceDir, QStringLiteral("product"));
    if (id.serial.isEmpty())
        id.serial = readAttribute(deviceDir, QStringLiteral("serial"));
    return id;
}

} // namespace

QString UsbPrinterDevice::nodeFor(const QString& queueName, const QString& deviceUri)
{
    const QString explicitNode = Registry::readString(HKEY_LOCAL_MACHINE, kUsbPrintersKey, queueName);
    if (!explicitNode.isEmpty())
        return explicitNode;

    const QUrl uri(deviceUri);
    if (uri.scheme().compare(QLatin1String("usb"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString make = uri.host(QUrl::FullyDecoded);
    const QString model = uri.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 1, 1);
    const QString serial = QUrlQuery(uri).queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);

    const QDir classDir(UsbSerialAdapters::sysfsRoot() + QStringLiteral("/class/usbmisc"));
    // Entries are read in name order, and the first one that matches is returned.
    for (const QString& entry : classDir.entryList({QStringLiteral("lp*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        const UsbIdentity id = identityOf(classDir.filePath(entry));
        // With a serial in the URI only the serial counts, compared exactly; without one, maker
        // and model must both match, ignoring case.
        const bool matches = serial.isEmpty()
                                 ? id.make.compare(make, Qt::CaseInsensitive) == 0 &&
                                       id.model.compare(model, Qt::CaseInsensitive) == 0
                                 : id.serial == serial;
        // With the default root, entry lp0 becomes /dev/usb/lp0.
        if (matches)
            return UsbSerialAdapters::devRoot() + QStringLiteral("/usb/") + entry;
    }
    return QString();
}

void UsbPrinterDevice::setExplicit(const QString& queueName, const QString& nodePath)
{
    Registry::writeString(HKEY_LOCAL_MACHINE, kUsbPrintersKey, queueName, nodePath);
}

UsbPrinterDevice::~UsbPrinterDevice() { close(); }

bool UsbPrinterDevice::open(const QString& nodePath)
{
    // A second open on the same object is refused without touching the open node.
    if (isOpen()) {
        lastError_ = EBUSY;
        return false;
    }
    // One command at a time: a second user of the node would read the other's reply.
    int error = 0;
    int lockError = 0;
    // O_NONBLOCK makes reads return EAGAIN instead of blocking, so readReply() can wait through
    // DeviceNode::waitFor() with a deadline.
    fd_ = DeviceNode::openExclusive(nodePath, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, error, lockError);
    if (fd_ < 0) {
        lastError_ = error;
        return false;
    }
    // Only a terminal is set raw, and input already queued on it is flushed so stale bytes are not
    // read as the reply. Failures here are ignored.
    termios line{};
    if (::isatty(fd_) && ::tcgetattr(fd_, &line) == 0) {
        ::cfmakeraw(&line);
        (void)::tcsetattr(fd_, TCSANOW, &line);
        (void)::tcflush(fd_, TCIFLUSH);
    }
    lastError_ = 0;
    return true;
}

void UsbPrinterDevice::close()
{
    // Safe to call repeatedly; the destructor relies on this.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool UsbPrinterDevice::write(const QByteArray& data, milliseconds timeout)
{
    if (!isOpen()) {
        lastError_ = EBADF;
        return false;
    }
    // A negative timeout counts as zero.
    const TimePoint deadline = Clock::instance().now() + std::max(timeout, milliseconds{0});
    const PortDevice::IoResult sent =
        DeviceNode::writeAll(fd_, std::span<const char>(data.constData(), size_t(data.size())), deadline);
    if (sent.status != PortDevice::IoStatus::Complete) {
        lastError_ = sent.error;
        return false;
    }
    return true;
}

QByteArray UsbPrinterDevice::readReply(milliseconds startTimeout, milliseconds intervalTimeout)
{
    QByteArray reply;
    if (!isOpen()) {
        lastError_ = EBADF;
        return reply;
    }
    Clock& clock = Clock::instance();
    // The first wait runs to startTimeout. Each chunk then moves the deadline to now plus
    // intervalTimeout. For example, with 2000 and 100, bytes at 1500 ms and 1550 ms set the
    // deadline to 1650 ms; silence until then ends the reply.
    TimePoint deadline = clock.now() + std::max(startTimeout, milliseconds{0});
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            reply.append(buffer, n);
            deadline = clock.now() + std::max(intervalTimeout, milliseconds{0});
            continue;
        }
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // End of data: the printer has nothing more to say now.
        if (n == 0)
            return reply;
        // A real error is recorded, and the bytes read so far are still returned.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = errno;
            return reply;
        }
        // A timeout or a failed wait ends the reply without setting lastError_.
        if (DeviceNode::waitFor(fd_, POLLIN, deadline) != DeviceNode::Wait::Ready)
            return reply;
    }
}
