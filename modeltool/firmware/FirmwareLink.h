#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The printer link a firmware sequence writes through: in the program the downloader's own port object
// (PortIOLink); a model whose port class differs, or a test, can put in another. The calls and result codes are
// those of the port object: 0 done, -1 did not open, -2 failed or timed out, -3 aborted; misuse raises.
class FirmwareLink {
public:
    virtual ~FirmwareLink() = default;

    // Opens the port named by portText (not for appending) with the read time-out given.
    virtual int32_t open(const QString& portText, int32_t readTimeoutMs) = 0;
    // Writes the first length bytes of data.
    virtual int32_t write(const QByteArray& data, int32_t length) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Asks the running write to stop after its current block.
    virtual void abort() = 0;
    // Bytes moved by the running or last write; True while no write runs.
    virtual bool ioState(int32_t& bytes) const = 0;
};
