#pragma once

#include "platform/devices/IUsbChannel.h"

#include <QString>

// The USB printer component's channel. A printer on USB is a local print queue whose device is the printer:
// files go to it as raw jobs through the queue; commands, which need the printer's reply, go through the
// printer's device node (UsbPrinterDevice), opened for each command.
class UsbChannel : public IUsbChannel {
public:
    void Open(const QString& printerName) override;
    void Close() override;
    void PrintFile(const QString& path) override;
    void Execute(IUsbCommand* command) override;
    bool supportsInterface(const QUuid& iid) const override { return iid.isNull() || iid == interfaceId(); }

private:
    const QString& openQueue() const;

    QString queue_;     // empty while closed
    QString deviceUri_; // the queue's device as Open found it
};
