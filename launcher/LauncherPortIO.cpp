#include "launcher/LauncherPortIO.h"

#include "modeltool/common/Globals.h"
#include "platform/system/MessageBoxService.h"

namespace {
constexpr int32_t UsbFailed = 1;

void plainBox(const char* text)
{
    MessageBoxService::instance().show(QString::fromLatin1(text), MessageBoxService::OkOnly,
                                       QString::fromLatin1(LauncherPortIO::ProgramTitle));
}
} // namespace

int32_t LauncherPortIO::OpenPort(bool OpenForAppend, int32_t lReadBlockTimeout)
{
    if (!IdleFlag_)
        RaiseFail();
    switch (OpenUsbPrinter()) {
    case UsbOpen::Opened:
        return 0;
    case UsbOpen::Failed:
        plainBox("USB Open error");
        return UsbFailed;
    case UsbOpen::NotUsb:
        break;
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

int32_t LauncherPortIO::WritePort(const QByteArray& Packet, int32_t PacketLen)
{
    if (!IdleFlag_)
        RaiseFail();
    if (PortKind_ != UsbPrinterKind)
        return TPortIO::WritePort(Packet, PacketLen);
    if (PacketLen < 0 || PacketLen > Packet.size())
        RaiseFail();
    beginTransfer();
    // Whatever its length, one command with the short time-outs, carrying exactly the bytes asked for.
    if (SendUsbCommand(Packet.left(PacketLen), UsbPrinterLink::NoWait))
        return endTransfer(0);
    // Idle again before the box, so the caller can always close the object.
    endTransfer(UsbFailed);
    plainBox("Command_USB err");
    return UsbFailed;
}
