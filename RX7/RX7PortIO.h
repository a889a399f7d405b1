#pragma once

#include "modeltool/link/UsbQueuePortIO.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The RX7 tool's port object: the shared one with one more kind of port, an RX7 printer on USB, named by its
// print queue. A write to it below 100 bytes goes as one command (its reply, when the caller waits for one, is
// read back as text with ReadPort), a longer one as one job through the printer's queue. Every open sets
// Globals::PortKind (3 for a printer on USB).
//
// On serial and parallel ports: the line's XOFF character is 0xFF, a held port leaves its bare name ("LPT1") in
// Globals::CurrentPort, and each full block written pauses 10 ms, 200 ms more while Globals::BoardImageMissing is
// set, and 15 ms more on a held port.
//
// Result codes as the shared class, and 1 from OpenPort when the printer on USB cannot be opened.
class RX7PortIO : public UsbQueuePortIO {
public:
    // Writes of this many bytes or more go to a printer on USB as a print job.
    static constexpr int32_t LongWrite = 100;
    // The file a long write to a printer on USB is handed over in (in the run's private folder).
    static constexpr char PrintFileName[] = "RX7PrinterFile.tmp";
    static constexpr unsigned char XoffChar = 0xFF;
    static constexpr int32_t BoardImagePauseMs = 200;
    static constexpr int32_t HeldPortPauseMs = 15;

    // Makes every port object of the program one of this class.
    static void install();

    using UsbQueuePortIO::WritePort;
    // PacketLen -1 sends the whole array (as a print job on a printer on USB). bWaitForResponse gives a command to
    // a printer on USB the longer time-outs of a query.
    int32_t WritePort(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse);

protected:
    QString boxTitle() const override;
    int32_t writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse) override;
    void adjustDeviceOptions(PortDevice::Options& options) const override;
    QString heldPortText() const override;
    int32_t blockPauseMs() const override;
};
