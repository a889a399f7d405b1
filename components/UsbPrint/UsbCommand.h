#pragma once

#include "platform/devices/IUsbCommand.h"

#include <cstdint>

// The command object of the USB printer component: the values UsbChannel::Execute sends with and leaves behind.
class UsbCommand : public IUsbCommand {
public:
    void setProperty(const QString& name, const Variant& value) override;
    Variant property(const QString& name) const override;
    bool supportsInterface(const QUuid& iid) const override { return iid.isNull() || iid == interfaceId(); }

    // What Execute reads and leaves.
    int32_t receiveIntervalTimeout() const { return receiveIntervalTimeout_; }
    int32_t receiveStartTimeout() const { return receiveStartTimeout_; }
    int32_t sendTimeout() const { return sendTimeout_; }
    const QString& command() const { return command_; }
    void setOutcome(int32_t status, const QString& response);

private:
    int32_t mode_ = 1;
    int16_t receiveIntervalTimeout_ = 400;
    int16_t receiveStartTimeout_ = 1000;
    int16_t sendTimeout_ = 1000;
    QString command_;
    int32_t status_ = 0;
    QString response_;
};
