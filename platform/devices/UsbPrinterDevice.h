#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// The device node of a printer on USB (/dev/usb/lpN, the kernel's USB printer class driver), through which a
// command goes out and its reply comes back; a print queue carries data one way only.
//
// Which node belongs to a print queue: an explicit entry in the registry store wins
// (HKEY_LOCAL_MACHINE\SOFTWARE\Nudo\Ports\UsbPrinters, value named after the queue = the node's path); otherwise
// the node whose USB device matches the queue's usb:// device URI, by serial number when the URI carries one,
// else by maker and model, as sysfs (UsbSerialAdapters::sysfsRoot) reports them.
//
// The node is opened exclusively for one command at a time; a node that is a terminal (a stand-in printer) is set
// raw, so bytes pass unchanged. All waits run on Clock::instance() in short slices.
class UsbPrinterDevice {
public:
    using milliseconds = std::chrono::milliseconds;

    // The node for a queue, or empty when none is found.
    static QString nodeFor(const QString& queueName, const QString& deviceUri);
    static void setExplicit(const QString& queueName, const QString& nodePath);

    UsbPrinterDevice() = default;
    ~UsbPrinterDevice();
    UsbPrinterDevice(const UsbPrinterDevice&) = delete;
    UsbPrinterDevice& operator=(const UsbPrinterDevice&) = delete;

    // False with the reason in lastError() (EBUSY when another program holds the node).
    bool open(const QString& nodePath);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int lastError() const { return lastError_; }

    // True once every byte has gone out within the time-out.
    bool write(const QByteArray& data, milliseconds timeout);
    // The printer's reply: waits up to startTimeout for its first byte, then takes bytes until none has come for
    // intervalTimeout. Empty when nothing came; what came before a failure is kept.
    QByteArray readReply(milliseconds startTimeout, milliseconds intervalTimeout);

private:
    int fd_ = -1;
    int lastError_ = 0;
};
