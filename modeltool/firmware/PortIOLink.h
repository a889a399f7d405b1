#pragma once

#include "modeltool/firmware/FirmwareLink.h"
#include "modeltool/link/TPortIO.h"

#include <memory>

// The firmware link of the program: a port object of its own (of the program's kind), opened and closed around
// each sequence.
class PortIOLink : public FirmwareLink {
public:
    PortIOLink() = default;

    int32_t open(const QString& portText, int32_t readTimeoutMs) override;
    int32_t write(const QByteArray& data, int32_t length) override;
    void close() override;
    bool isOpen() const override { return PortIO_->isOpen(); }
    void abort() override { PortIO_->AbortIO(); }
    bool ioState(int32_t& bytes) const override { return PortIO_->GetIOState(bytes); }

    // The port object itself, for a model's sequence that needs more of it (its kind, held-port handling).
    TPortIO& PortIO() { return *PortIO_; }

private:
    std::unique_ptr<TPortIO> PortIO_ = TPortIO::create();
};
