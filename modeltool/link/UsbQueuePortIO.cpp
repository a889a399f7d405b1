/*
 * Adds a printer on USB beside the ports of TPortIO. OpenPort tries the USB printer first;
 * otherwise it readies the name and hands over to the shared open. Write, close and read branch on
 * PortKind_, and USB writes go to the derived class's writeUsb. A USB printer has no read channel
 * of its own, so SendUsbCommand keeps the last command's reply and ReadPort hands that back. Open,
 * write, close and read each raise error 1 while a transfer runs.
 */
#include "modeltool/link/UsbQueuePortIO.h"

#include "modeltool/common/Globals.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "platform/base/Cp1252.h"
#include "platform/system/MessageBoxService.h"

#include <exception>
#include <span>

QString UsbQueuePortIO::BytesToText(const QByteArray& bytes)
{
    return Cp1252::decodeToNul(bytes);
}

UsbQueuePortIO::UsbOpen UsbQueuePortIO::OpenUsbPrinter()
{
    if (!EnumUSBPrinters::IsUSBPrinter(PortName_))
        return UsbOpen::NotUsb;
    // The kind is set before the open is tried, so after a failed USB open, later writes and
    // closes still take the USB branch.
    PortKind_ = UsbPrinterKind;
    Globals::PortKind = UsbPrinterKind;
    try {
        usb_.open(PortName_);
    } catch (const std::exception&) {
        return UsbOpen::Failed;
    }
    return UsbOpen::Opened;
}

int32_t UsbQueuePortIO::OpenPort(bool OpenForAppend, int32_t lReadBlockTimeout)
{
    if (!IdleFlag_)
        RaiseFail();
    switch (OpenUsbPrinter()) {
    case UsbOpen::Opened:
        return 0;
    case UsbOpen::Failed:
        MessageBoxService::instance().show(QStringLiteral("USB Open error"), MessageBoxService::OkOnly, boxTitle());
        return 1;
    case UsbOpen::NotUsb:
        break;
    }
    preparePortName();
    const int32_t result = TPortIO::OpenPort(OpenForAppend, lReadBlockTimeout);
    Globals::PortKind = PortKind_;
    return result;
}

int32_t UsbQueuePortIO::WritePort(const QByteArray& Packet, int32_t PacketLen)
{
    return routeWrite(Packet, PacketLen, false);
}

int32_t UsbQueuePortIO::routeWrite(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse)
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ != UsbPrinterKind)
        return TPortIO::WritePort(Packet, PacketLen);
    return writeUsb(Packet, PacketLen, bWaitForResponse);
}

void UsbQueuePortIO::ClosePort()
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ == UsbPrinterKind) {
        usb_.close();
        return;
    }
    TPortIO::ClosePort();
}

bool UsbQueuePortIO::SendUsbCommand(const QByteArray& command, const UsbPrinterLink::Timeouts& timeouts)
{
    // The old reply is dropped first, so a failed command leaves no stale reply for ReadPort.
    reply_.clear();
    try {
        const std::optional<QString> reply = usb_.execute(command, timeouts);
        // Once set this stays true, so after any successful command a later one without a reply
        // makes ReadPort give empty text and 0.
        replyKept_ = true;
        if (reply)
            reply_ = *reply;
        return true;
    } catch (const std::exception&) {
        reply_.clear();
        return false;
    }
}

int32_t UsbQueuePortIO::ReadPort(QString& Response)
{
    // Only kind 0 and the USB kind may read; any other kind raises error 1, as a busy object does.
    if (!IdleFlag_ || (PortKind_ != 0 && PortKind_ != UsbPrinterKind))
        RaiseFail();
    const bool open = beginTransfer();
    Response.clear();
    if (PortKind_ == UsbPrinterKind) {
        if (!replyKept_)
            return endTransfer(NoReplyResult());
        Response = reply_;
        return endTransfer(0);
    }
    if (!open)
        return endTransfer(-2);
    // A zeroed buffer one longer than the read, so the reply always ends in a NUL.
    QByteArray buffer(ReplyReadSize + 1, '\0');
    const auto r = device_.read(std::span<char>(buffer.data(), ReplyReadSize));
    if (r.status == PortDevice::IoStatus::Failed) {
        ByteCount_ += static_cast<int32_t>(r.bytes);
        return endTransfer(-2);
    }
    // Any status other than Failed counts all 100 bytes and turns the buffer into text up to its
    // first NUL, so a short reply gives shorter text.
    ByteCount_ += ReplyReadSize;
    Response = BytesToText(buffer);
    return endTransfer(0);
}
