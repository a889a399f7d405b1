#include "RX7/RX7PortIO.h"

#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/link/PrintQueue.h"

void RX7PortIO::install()
{
    TPortIO::installFactory([] { return std::make_unique<RX7PortIO>(); });
}

int32_t RX7PortIO::WritePort(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse)
{
    return routeWrite(Packet, PacketLen, bWaitForResponse);
}

QString RX7PortIO::boxTitle() const { return ModelParams::current().programName; }

int32_t RX7PortIO::writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse)
{
    if (PacketLen < -1 || PacketLen > Packet.size())
        RaiseFail();
    beginTransfer();
    if (PrintQueue::CheckPrinterOffline(PortName_, false))
        return endTransfer(-2);
    ClearUsbReply();

    if (PacketLen != -1 && PacketLen < LongWrite) {
        // Exactly the bytes asked for: a NUL inside a short soft-font block or firmware record is data.
        const bool sent = SendUsbCommand(Packet.left(PacketLen),
                                         bWaitForResponse ? UsbPrinterLink::WaitForReply : UsbPrinterLink::NoWait);
        return endTransfer(sent ? 0 : -2);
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
