#pragma once

#include "modeltool/link/TPortIO.h"
#include "modeltool/link/UsbPrinterLink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The RX7 tool's port object: the shared one with one more kind of port, an RX7 printer on USB, named by its
// print queue (EnumUSBPrinters::IsUSBPrinter, tested before any other kind). Such a port has no handle: open and
// close start and end the use of the USB printer component's channel; a write below 100 bytes goes as one command
// (its reply, when the caller waits for one, is read back as text with ReadPort), a longer one as one job through
// the printer's queue. Every open sets Globals::PortKind (3 for a printer on USB).
//
// On serial and parallel ports: the line's XOFF character is 0xFF, a held port leaves its bare name ("LPT1") in
// Globals::CurrentPort, and each full block written pauses 10 ms, 200 ms more while Globals::BoardImageMissing is
// set, and 15 ms more on a held port.
//
// Result codes as the shared class, and 1 from OpenPort when the printer on USB cannot be opened.
class RX7PortIO : public TPortIO {
public:
    static constexpr int32_t UsbPrinterKind = 3;
    // Writes of this many bytes or more go to a printer on USB as a print job.
    static constexpr int32_t LongWrite = 100;
    // The file a long write to a printer on USB is handed over in (in the run's private folder).
    static constexpr char PrintFileName[] = "RX7PrinterFile.tmp";
    static constexpr unsigned char XoffChar = 0xFF;
    static constexpr int32_t BoardImagePauseMs = 200;
    static constexpr int32_t HeldPortPauseMs = 15;

    // Makes every port object of the program one of this class.
    static void install();

    // The bytes as text (Windows-1252), cut before the first NUL.
    static QString BytesToText(const QByteArray& bytes);

    int32_t OpenPort(bool OpenForAppend = false, int32_t lReadBlockTimeout = 0) override;
    void ClosePort() override;
    using TPortIO::ReadPort;
    // The reply as text: on a serial port what one read of up to 100 bytes brings; on a printer on USB the reply
    // to the last command this object sent (-2 when none was sent). Other ports raise error 1.
    int32_t ReadPort(QString& Response);
    // A write that waits for no reply.
    int32_t WritePort(const QByteArray& Packet, int32_t PacketLen) override;
    // PacketLen -1 sends the whole array (as a print job on a printer on USB). bWaitForResponse gives a command to
    // a printer on USB the longer time-outs of a query.
    int32_t WritePort(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse);

protected:
    void adjustDeviceOptions(PortDevice::Options& options) const override;
    QString heldPortText() const override;
    int32_t blockPauseMs() const override;

private:
    int32_t writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse);
    void startTransfer();

    UsbPrinterLink usb_;
    QString reply_;
    int32_t replyMarker_ = 0; // 2 once a command went out without error
};
