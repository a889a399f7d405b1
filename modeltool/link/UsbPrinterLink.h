#pragma once

#include "platform/com/ComObject.h"
#include "platform/devices/IUsbChannel.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The road to a printer on USB that the port classes of the RX7 tool and of the launcher share: one channel of
// the USB printer component per link, made by class identifier on first use and kept until the link goes; a new
// command object for every command. Failures of the component reach the caller as the numbered errors it raises.
class UsbPrinterLink {
public:
    struct Timeouts {
        int16_t receiveInterval;
        int16_t receiveStart;
        int16_t send;
    };
    // For a command whose reply the caller waits for, and for one it does not.
    static constexpr Timeouts WaitForReply{500, 10000, 10000};
    static constexpr Timeouts NoWait{400, 1000, 1000};

    UsbPrinterLink() = default;
    ~UsbPrinterLink();
    UsbPrinterLink(const UsbPrinterLink&) = delete;
    UsbPrinterLink& operator=(const UsbPrinterLink&) = delete;

    void open(const QString& printerName);
    void close();
    // Sends the bytes as one command, all of them (a NUL does not end it); the printer's reply as text when one
    // came, nothing otherwise.
    std::optional<QString> execute(const QByteArray& command, const Timeouts& timeouts);
    // Queues the bytes as one job on the printer's queue through a file of that name in the run's private folder,
    // removed again once the spooler holds the data (or the hand-over failed).
    void printBytes(const QByteArray& data, const QString& fileName);

private:
    IUsbChannel& channel();

    ComPtr<IUsbChannel> channel_;
};
