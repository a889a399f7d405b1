#include "RX7/RX7PortIO.h"

#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "modeltool/link/PrintQueue.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/system/MessageBoxService.h"

#include <exception>
#include <span>

namespace {
constexpr int32_t ReplyStored = 2;
constexpr int32_t ReadSize = 100;
} // namespace

void RX7PortIO::install()
{
    TPortIO::installFactory([] { return std::make_unique<RX7PortIO>(); });
}

QString RX7PortIO::BytesToText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return Cp1252::decode(nul < 0 ? bytes : bytes.left(nul));
}

int32_t RX7PortIO::OpenPort(bool OpenForAppend, int32_t lReadBlockTimeout)
{
    if (!IdleFlag_)
        RaiseFail();
    if (EnumUSBPrinters::IsUSBPrinter(PortName_)) {
        PortKind_ = UsbPrinterKind;
        Globals::PortKind = UsbPrinterKind;
        try {
            usb_.open(PortName_);
        } catch (const std::exception&) {
            MessageBoxService::instance().show(QStringLiteral("USB Open error"), MessageBoxService::OkOnly,
                                               ModelParams::current().programName);
            return 1;
        }
        return 0;
    }
    const int32_t result = TPortIO::OpenPort(OpenForAppend, lReadBlockTimeout);
    Globals::PortKind = PortKind_;
    return result;
}

void RX7PortIO::ClosePort()
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ == UsbPrinterKind) {
        usb_.close();
        return;
    }
    TPortIO::ClosePort();
}

void RX7PortIO::startTransfer()
{
    AbortFlag_ = false;
    IdleFlag_ = false;
    IoState_ = 0;
    ByteCount_ = 0;
}

int32_t RX7PortIO::ReadPort(QString& Response)
{
    if (!IdleFlag_ || (PortKind_ != 0 && PortKind_ != UsbPrinterKind))
        RaiseFail();
    startTransfer();
    Response.clear();
    if (PortKind_ == UsbPrinterKind) {
        if (replyMarker_ != ReplyStored)
            return endTransfer(-2);
        Response = reply_;
        return endTransfer(0);
    }
    if (!device_.isOpen())
        return endTransfer(-2);
    // A zeroed buffer one longer than the read, so the reply always ends in a NUL.
    QByteArray buffer(ReadSize + 1, '\0');
    const auto r = device_.read(std::span<char>(buffer.data(), ReadSize));
    if (r.status == PortDevice::IoStatus::Failed) {
        ByteCount_ += static_cast<int32_t>(r.bytes);
        return endTransfer(-2);
    }
    ByteCount_ += ReadSize;
    Response = BytesToText(buffer);
    return endTransfer(0);
}

int32_t RX7PortIO::WritePort(const QByteArray& Packet, int32_t PacketLen)
{
    return WritePort(Packet, PacketLen, false);
}

int32_t RX7PortIO::WritePort(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse)
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ != UsbPrinterKind)
        return TPortIO::WritePort(Packet, PacketLen);
    return writeUsb(Packet, PacketLen, bWaitForResponse);
}

int32_t RX7PortIO::writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse)
{
    if (PacketLen < -1 || PacketLen > Packet.size())
        RaiseFail();
    startTransfer();
    if (PrintQueue::CheckPrinterOffline(PortName_, false))
        return endTransfer(-2);
    reply_.clear();

    if (PacketLen != -1 && PacketLen < LongWrite) {
        try {
            // Exactly the bytes asked for: a NUL inside a short soft-font block or firmware record is data.
            const std::optional<QString> reply = usb_.execute(
                Packet.left(PacketLen), bWaitForResponse ? UsbPrinterLink::WaitForReply : UsbPrinterLink::NoWait);
            replyMarker_ = ReplyStored;
            if (reply)
                reply_ = *reply;
            return endTransfer(0);
        } catch (const std::exception&) {
            reply_.clear();
            return endTransfer(-2);
        }
    }

    // The count stays 0 on this road: the caller follows the job in the printer's queue instead.
    try {
        usb_.printBytes(PacketLen == -1 ? Packet : Packet.left(PacketLen), QLatin1String(PrintFileName));
    } catch (...) {
        // The error is the caller's to report; the object is idle again, so it can still be closed.
        endTransfer(-2);
        throw;
    }
    return endTransfer(0);
}

void RX7PortIO::adjustDeviceOptions(PortDevice::Options& options) const { options.xoffChar = XoffChar; }

QString RX7PortIO::heldPortText() const
{
    const qsizetype colon = PortName_.indexOf(QLatin1Char(':'));
    return colon < 0 ? PortName_ : PortName_.left(colon);
}

int32_t RX7PortIO::blockPauseMs() const
{
    return TPortIO::blockPauseMs() + (Globals::BoardImageMissing ? BoardImagePauseMs : 0) +
           (Globals::IsSpooledPort() ? HeldPortPauseMs : 0);
}
