#pragma once

#include "platform/devices/PortDevice.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// One printer link: a serial port, a parallel port or a print file. Callers set PortName, open, move bytes in
// 512-byte blocks (events keep running between blocks, so a Cancel button can abort and a timer can show
// progress), and close again; ports are never kept open between operations.
// Result codes: 0 done (also for a held port), -1 did not open, -2 failed or fell short, -3 aborted.
// Misuse raises error 1.
//
// A model whose printers need another kind of link derives its own port class, overriding the open and the write,
// and installs a factory for it once at start; every port object of the program comes from TPortIO::create().
class TPortIO {
public:
    static constexpr int32_t BlockSize = 512;
    using Factory = std::function<std::unique_ptr<TPortIO>()>;

    // A port object of the program's kind: the installed factory's, or this class until one is installed.
    static std::unique_ptr<TPortIO> create();
    // Installs the program's factory; an empty one puts this class back.
    static void installFactory(Factory factory);
    // After an error: closes port if it is open. An object that will not close (a transfer that never ended, a
    // set-up that failed half way) would refuse every later open, so it is released and the next use makes a
    // fresh one. Never raises.
    static void CloseAfterError(std::unique_ptr<TPortIO>& port);

    TPortIO() = default;
    // Closes a port left open; never raises.
    virtual ~TPortIO();
    TPortIO(const TPortIO&) = delete;
    TPortIO& operator=(const TPortIO&) = delete;

    // "COMn:", "LPTn:", a display text such as "USB (COM3:)", or "FILE:" and a path. OpenPort rewrites it to the
    // bare port text (for a file, the path alone).
    QString PortName() const { return PortName_; }
    void setPortName(const QString& name) { PortName_ = name; }

    virtual int32_t OpenPort(bool OpenForAppend = false, int32_t lReadBlockTimeout = 0);
    virtual void ClosePort();
    // Reads PacketLen bytes into Packet from position 0 (serial ports only). A reply shorter than the last
    // partial block is a success; the caller judges it by its content.
    int32_t ReadPort(QByteArray& Packet, int32_t PacketLen);
    virtual int32_t WritePort(const QByteArray& Packet, int32_t PacketLen);
    void AbortIO() { AbortFlag_ = true; }
    // Bytes moved by the running or last transfer; True while no transfer runs.
    bool GetIOState(int32_t& NumBytesTransfered) const;

    bool isOpen() const { return device_.isOpen(); }
    int32_t PortKind() const { return PortKind_; }

protected:
    // What a derived port class may change in the shared steps: the line's settings, the text a held port leaves
    // in Globals::CurrentPort, and the pause after each full block written.
    virtual void adjustDeviceOptions(PortDevice::Options& options) const;
    virtual QString heldPortText() const;
    virtual int32_t blockPauseMs() const;

    [[noreturn]] static void RaiseFail();
    void showHeldNotice(int32_t secondText, int32_t thirdText) const;
    // Marks a transfer as running; false when there is no open port to move bytes on.
    bool beginTransfer();
    int32_t endTransfer(int32_t state);
    void pumpEvents();

    QString PortName_;
    PortDevice device_;
    int32_t PortKind_ = 0;
    bool AbortFlag_ = false;
    bool IdleFlag_ = true;
    int32_t IoState_ = 0;
    int32_t ByteCount_ = 0;
};
