#include "launcher/LauncherPortIO.h"

#include "platform/system/MessageBoxService.h"

namespace {
constexpr int32_t UsbFailed = 1;
} // namespace

QString LauncherPortIO::boxTitle() const { return QString::fromLatin1(ProgramTitle); }

void LauncherPortIO::preparePortName()
{
    // The fifth or sixth character (1-based), found from the fifth on.
    const qsizetype colon = PortName_.indexOf(QLatin1Char(':'), 4);
    if (colon != 4 && colon != 5)
        RaiseFail();
    PortName_.truncate(colon + 1);
}

int32_t LauncherPortIO::writeUsb(const QByteArray& Packet, int32_t PacketLen, bool)
{
    if (PacketLen < 0 || PacketLen > Packet.size())
        RaiseFail();
    beginTransfer();
    // Whatever its length, one command with the short time-outs, carrying exactly the bytes asked for.
    if (SendUsbCommand(Packet.left(PacketLen), UsbPrinterLink::NoWait))
        return endTransfer(0);
    // Idle again before the box, so the caller can always close the object.
    endTransfer(UsbFailed);
    MessageBoxService::instance().show(QStringLiteral("Command_USB err"), MessageBoxService::OkOnly, boxTitle());
    return UsbFailed;
}
