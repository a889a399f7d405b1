/*
 * Builds firmware records as 8-bit text: head checks the length and joins command, decimal length
 * and CR, and the token form appends the token bytes and a second CR.
 */
#include "modeltool/firmware/FirmwareRecord.h"

#include "modeltool/common/MyCommon.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"

namespace {
const QString cr = QStringLiteral("\r");

QString head(const QString& command, int32_t length)
{
    if (length < 0)
        throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("FirmwareRecord"));
    return command + QString::number(length) + cr;
}
} // namespace

QByteArray FirmwareRecord::make(const QString& command, int32_t length)
{
    return Cp1252::encode(head(command, length));
}

QByteArray FirmwareRecord::make(const QString& command, int32_t length, const QByteArray& token)
{
    // For command "C", length 1024 and a 3-byte token: "C1024", CR, the token, CR, 10 bytes in
    // all.
    return Cp1252::encode(head(command, length)) + token + Cp1252::encode(cr);
}

QByteArray FirmwareRecord::WakeUpLine()
{
    QByteArray line(8, '\0');
    MyCommon::StringToBytes(line, QStringLiteral("\r\n^Boot\n"));
    return line;
}
