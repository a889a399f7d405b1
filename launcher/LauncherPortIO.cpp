#include "launcher/LauncherPortIO.h"

#include "modeltool/common/Globals.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "platform/base/Cp1252.h"
#include "platform/system/MessageBoxService.h"

#include <exception>
#include <span>

namespace {
constexpr int32_t ReplyStored = 2;
constexpr int32_t ReadSize = 100;
constexpr int32_t UsbFailed = 1;

void plainBox(const char* text)
{
    MessageBoxService::instance().show(QString::fromLatin1(text), MessageBoxService::OkOnly,
                                       QString::fromLatin1(LauncherPortIO::ProgramTitle));
}
} // namespace

QString LauncherPortIO::BytesToText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return Cp1252::decode(nul < 0 ? bytes : bytes.left(nul));
}

int32_t LauncherPortIO::OpenPort(bool OpenForAppend, int32_t lReadBlockTimeout)
{
    if (!IdleFlag_)
        RaiseFail();
    if (EnumUSBPrinters::IsUSBPrinter(PortName_)) {
        PortKind_ = UsbPrinterKind;
        Globals::PortKind = UsbPrinterKind;
        try {
            usb_.open(PortName_);
        } catch (const std::exception&) {
            plainBox("USB Open error");
            return UsbFailed;
        }
        return 0;
    }
    // The fifth or sixth character (1-based), found from the fifth on.
    const qsizetype colon = PortName_.indexOf(QLatin1Char(':'), 4);
    if (colon != 4 && colon != 5)
        RaiseFail();
    PortName_.truncate(colon + 1);
    const int32_t result = TPortIO::OpenPort(OpenForAppend, lReadBlockTimeout);
    Globals::PortKind = PortKind_;
    return result;
}

void LauncherPortIO::ClosePort()
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ == UsbPrinterKind) {
        usb_.close();
        return;
    }
    TPortIO::ClosePort();
}

int32_t LauncherPortIO::ReadPort(QString& Response)
{
    if (!IdleFlag_ || (PortKind_ != 0 && PortKind_ != UsbPrinterKind))
        RaiseFail();
    const bool open = beginTransfer();
    Response.clear();
    if (PortKind_ == UsbPrinterKind) {
        if (replyMarker_ != ReplyStored)
            return endTransfer(UsbFailed);
        Response = reply_;
        return endTransfer(0);
    }
    if (!open)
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

int32_t LauncherPortIO::WritePort(const QByteArray& Packet, int32_t PacketLen)
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ != UsbPrinterKind)
        return TPortIO::WritePort(Packet, PacketLen);
    if (PacketLen < 0 || PacketLen > Packet.size())
        RaiseFail();
    beginTransfer();
    reply_.clear();
    try {
        // Whatever its length, one command with the short time-outs, carrying exactly the bytes asked for.
        const std::optional<QString> reply = usb_.execute(Packet.left(PacketLen), UsbPrinterLink::NoWait);
        replyMarker_ = ReplyStored;
        if (reply)
            reply_ = *reply;
        return endTransfer(0);
    } catch (const std::exception&) {
        reply_.clear();
        // Idle again before the box, so the caller can always close the object.
        endTransfer(UsbFailed);
    }
    plainBox("Command_USB err");
    return UsbFailed;
}
