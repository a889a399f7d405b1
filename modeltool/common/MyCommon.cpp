/*
 * Holds the shared range, firmware-folder and code-table values and the lazily made language
 * service, plus helpers that write 8-bit text into byte buffers and format size texts.
 */
#include "modeltool/common/MyCommon.h"

#include "modeltool/common/CInfo.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Variant.h"

#include <algorithm>
#include <memory>

namespace MyCommon {
QString RangeName;
QString RangeText;
int32_t RangeCode = 0;
QString FirmwareFolder;

namespace {
std::unique_ptr<CInfo>& appInfoSlot()
{
    static std::unique_ptr<CInfo> info;
    return info;
}
} // namespace

CInfo& AppInfo()
{
    // After ReleaseAppInfo, the next call makes a fresh CInfo with no language file. References
    // taken before the release must not be used afterwards.
    if (!appInfoSlot())
        appInfoSlot() = std::make_unique<CInfo>();
    return *appInfoSlot();
}

void ReleaseAppInfo() { appInfoSlot().reset(); }

QList<int32_t> CodeTable;

void Reset()
{
    RangeName.clear();
    RangeText.clear();
    RangeCode = 0;
    FirmwareFolder.clear();
    CodeTable.clear();
    // The language service is released last, together with the plain values.
    ReleaseAppInfo();
}

void FaceNameToBytes(std::span<uint8_t> faceName, const QString& name)
{
    std::fill(faceName.begin(), faceName.end(), uint8_t(0));
    if (faceName.empty())
        return;
    // For a 32-byte field and a 40-character name, 31 bytes are copied and byte 31 stays 0.
    const size_t count = std::min(static_cast<size_t>(name.size()), faceName.size() - 1);
    for (size_t i = 0; i < count; ++i)
        faceName[i] = static_cast<uint8_t>(Cp1252::encodeChar(name.at(static_cast<qsizetype>(i))));
}

void StringToBytes(std::span<uint8_t> buf, const QString& s)
{
    // Both checks run before any byte is written, so a failure leaves buf unchanged.
    if (s.isEmpty())
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall, QStringLiteral("StringToBytes"));
    // A command cut short would reach the printer as a different command: refuse it whole.
    if (static_cast<size_t>(s.size()) > buf.size())
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("StringToBytes"));
    for (qsizetype i = 0; i < s.size(); ++i)
        buf[static_cast<size_t>(i)] = static_cast<uint8_t>(Cp1252::encodeChar(s.at(i)));
}

void StringToBytes(QByteArray& buf, const QString& s)
{
    // data() on an empty array would hand out a shared static buffer; the size check fails first anyway.
    if (s.isEmpty() || buf.isEmpty()) {
        // A non-empty s with an empty buf reaches the size check against a zero-length span and
        // raises SubscriptOutOfRange.
        StringToBytes(std::span<uint8_t>(), s);
        return;
    }
    StringToBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(buf.data()), static_cast<size_t>(buf.size())), s);
}

QString FormatSizeValue(double value, int16_t unit)
{
    QString s = NumberToText(value, QLatin1Char('.'));
    // A leading separator gets a 0, so 0.1 becomes "0.1" before the length is checked.
    if (s.startsWith(QLatin1Char('.')))
        s.prepend(QLatin1Char('0'));
    switch (s.size()) {
    case 1:
    // With unit 4, "1" becomes "1.00". Any other unit gets one decimal, so 8 becomes "8.0" and 12
    // becomes "12.0".
    case 2: s += unit == 4 ? QStringLiteral(".00") : QStringLiteral(".0"); break;
    case 3:
        // With unit 4, "0.1" becomes "0.10". Other units leave three-character texts as they are.
        if (unit == 4)
            s += QLatin1Char('0');
        break;
    default: break;
    }
    return s;
}
} // namespace MyCommon
