#pragma once

#include "modeltool/link/TPortIO.h"
#include "modeltool/link/UsbPrinterLink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// A port object that besides serial and parallel ports (and print files) reaches a printer on USB, named by its
// print queue (EnumUSBPrinters::IsUSBPrinter, tested before any other kind), through the USB printer component.
// Such a port has no handle: open and close start and end the use of the component's channel. Replies are read
// back as text: on a serial port one read of up to 100 bytes, on a printer on USB the reply to the last command
// this object sent. The launcher's and the RX7 tool's port classes build on it.
//
// Every open sets Globals::PortKind; a printer on USB that cannot be opened shows "USB Open error" and gives 1.
class UsbQueuePortIO : public TPortIO {
public:
    static constexpr int32_t UsbPrinterKind = 3;
    static constexpr int32_t ReplyReadSize = 100;

    // The bytes as text (Windows-1252), cut before the first NUL.
    static QString BytesToText(const QByteArray& bytes);

    int32_t OpenPort(bool OpenForAppend = false, int32_t lReadBlockTimeout = 0) override;
    // A write that waits for no reply.
    int32_t WritePort(const QByteArray& Packet, int32_t PacketLen) override;
    void ClosePort() override;
    using TPortIO::ReadPort;
    // The reply as text (see above); NoReplyResult() when no command to a printer on USB went out. Other ports
    // raise error 1.
    int32_t ReadPort(QString& Response);

protected:
    // The title of the port object's own message boxes.
    virtual QString boxTitle() const = 0;
    // Readies the port name of a port other than a printer on USB before the shared class opens it.
    virtual void preparePortName() {}
    // Writes to the printer on USB (the object is known idle); bWaitForResponse asks for the longer time-outs of a
    // query.
    virtual int32_t writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse) = 0;
    // Refuses a busy object, hands a write to any other port to the shared class, and one to a printer on USB to
    // writeUsb.
    int32_t routeWrite(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse);
    // Sends one command to the printer on USB and keeps its reply; false when it failed (no reply kept).
    bool SendUsbCommand(const QByteArray& command, const UsbPrinterLink::Timeouts& timeouts);
    // A job sent another way leaves no reply to read.
    void ClearUsbReply() { reply_.clear(); }
    // What ReadPort answers on a printer on USB before a command went out.
    virtual int32_t NoReplyResult() const { return -2; }

    UsbPrinterLink usb_;

private:
    enum class UsbOpen { NotUsb, Opened, Failed };
    // Opens the printer on USB when the port name is one (every such open sets Globals::PortKind).
    UsbOpen OpenUsbPrinter();

    QString reply_;
    bool replyKept_ = false; // once a command went out without error
};
