/*
 * Implements the channel by remembering, at Open, a print queue's name and device URI. PrintFile
 * hands a whole file to the spooler as a raw job. Execute opens the queue's USB device node,
 * writes the command's text as Windows-1252, waits for a reply and stores the outcome on the
 * command. Both need an open channel and report each failure by throwing a ComError.
 */
#include "components/UsbPrint/UsbChannel.h"

#include "components/UsbPrint/UsbCommand.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/devices/PrintSpooler.h"
#include "platform/devices/UsbPrinterDevice.h"

#include <cstring>

namespace {
// The component's errors: its own range above the component error base.
constexpr int32_t NoSuchPrinter = static_cast<int32_t>(0x80044001u);
constexpr int32_t NotOpen = static_cast<int32_t>(0x80044002u);
constexpr int32_t NoDevice = static_cast<int32_t>(0x80044003u);
constexpr int32_t DeviceFailed = static_cast<int32_t>(0x80044004u);
constexpr int32_t JobRefused = static_cast<int32_t>(0x80044005u);

[[noreturn]] void raise(int32_t number, const char* method, const QString& description)
{
    // The source names the method: raise(NotOpen, "Use", ...) gives "UsbChannel:Use Method".
    throw ComError(number, QStringLiteral("UsbChannel:%1 Method").arg(QLatin1String(method)), description);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

void UsbChannel::Open(const QString& printerName)
{
    const auto info = PrintSpooler::instance().queue(printerName);
    // A failed Open throws before any member changes, so an earlier open queue stays open.
    if (!info)
        raise(NoSuchPrinter, "Open", QStringLiteral("No local print queue is named ") + printerName);
    queue_ = printerName;
    deviceUri_ = info->deviceUri;
}

void UsbChannel::Close()
{
    queue_.clear();
    deviceUri_.clear();
}

const QString& UsbChannel::openQueue() const
{
    if (queue_.isEmpty())
        raise(NotOpen, "Use", QStringLiteral("The channel is not open"));
    return queue_;
}

void UsbChannel::PrintFile(const QString& path)
{
    const QString& queue = openQueue();
    QString why;
    // Any answer of 0 or below counts as refused, and the spooler's reason is appended to the
    // description.
    if (PrintSpooler::instance().submitRawFile(queue, path, IUsbChannel::jobTitle(), &why) <= 0)
        raise(JobRefused, "PrintFile", QStringLiteral("The print queue did not take the file: ") + why);
}

void UsbChannel::Execute(IUsbCommand* command)
{
    const QString& queue = openQueue();
    // Only this component's UsbCommand carries the time-outs and the outcome Execute needs; any
    // other command object is a type mismatch.
    auto* cmd = dynamic_cast<UsbCommand*>(command);
    if (!cmd)
        throw ComError::standard(ErrorNumbers::TypeMismatch, QStringLiteral("UsbChannel:Execute Method"));
    // Cleared before any step can throw, so a failed Execute leaves status 0 and no response
    // instead of the previous outcome.
    cmd->setOutcome(0, QString());

    const QString node = UsbPrinterDevice::nodeFor(queue, deviceUri_);
    if (node.isEmpty())
        raise(NoDevice, "Execute", QStringLiteral("No USB printer device belongs to ") + queue);
    UsbPrinterDevice device;
    if (!device.open(node))
        raise(DeviceFailed, "Execute", node + QStringLiteral(": ") + errnoText(device.lastError()));
    using std::chrono::milliseconds;
    if (!device.write(Cp1252::encode(cmd->command()), milliseconds(cmd->sendTimeout())))
        raise(DeviceFailed, "Execute", node + QStringLiteral(": ") + errnoText(device.lastError()));
    const QByteArray reply =
        device.readReply(milliseconds(cmd->receiveStartTimeout()), milliseconds(cmd->receiveIntervalTimeout()));
    // No bytes within the time-outs still counts as success, marked StatusSent rather than
    // StatusReplied.
    if (reply.isEmpty())
        cmd->setOutcome(IUsbCommand::StatusSent, QString());
    else
        cmd->setOutcome(IUsbCommand::StatusReplied, Cp1252::decode(reply));
}
