#pragma once

#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QString>
#include <QUuid>

// One command for a printer on USB, of the USB printer component (libUsbPrint.so, created by class identifier
// through ComServer). Its properties are set and read by name, without regard to case:
//   "Mode" (32-bit), "ReceiveIntervalTimeout", "ReceiveStartTimeout", "SendTimeout" (16-bit, milliseconds),
//   "Command" (text, one character per byte in Windows-1252, so any byte including NUL can be carried);
//   after UsbChannel::Execute: "Status" (32-bit, 2 when a reply came) and "ResponseString" (the reply as text).
// An unknown name raises error 438, a value of the wrong kind error 13.
class IUsbCommand : public ComObject {
public:
    static QUuid classId() { return QUuid(QStringLiteral("{1C6FD3C0-EA9B-4684-B162-1FBBDBC579E4}")); }
    static QUuid interfaceId() { return QUuid(QStringLiteral("{1273BFF8-3879-4390-A1EF-A5D745F09880}")); }

    virtual void setProperty(const QString& name, const Variant& value) = 0;
    virtual Variant property(const QString& name) const = 0;

    // Status after Execute when the printer answered.
    static constexpr int32_t StatusReplied = 2;
    // Status after Execute when the command went out and nothing came back.
    static constexpr int32_t StatusSent = 1;
};
