/*
 * Reads and writes registry values as text. QueryValueText turns a value of an open key into a
 * string. GetRegSetting opens root\subKey, asks QueryValueText and closes the key again.
 * SaveRegSetting creates the key if needed and stores the text as a string value.
 */
#include "modeltool/common/MyCommonRegistry.h"

#include "platform/base/Cp1252.h"

namespace MyCommon {

QString QueryValueText(HKEY key, const QString& valueName)
{
    int32_t type = REG_NONE;
    QByteArray data;
    if (Registry::QueryValue(key, valueName, &type, &data) != ERROR_SUCCESS)
        return QString();
    if (type == REG_SZ)
        return Cp1252::decodeToNul(data);
    if (type == REG_BINARY) {
        // Only the first two bytes are taken, whatever the value's length.
        const auto lo = static_cast<uint8_t>(data.size() > 0 ? data[0] : 0);
        const auto hi = static_cast<uint8_t>(data.size() > 1 ? data[1] : 0);
        // The two bytes form a little-endian 16-bit pattern that is read as signed. Bytes FF 7F
        // give 32767, FF FF give -1, and a one-byte value 05 gives 5.
        return QString::number(static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8))));
    }
    return QString();
}

Variant GetRegSetting(HKEY& root, QString& subKey, QString& valueName)
{
    HKEY key = 0;
    if (Registry::OpenKey(root, subKey, key) != ERROR_SUCCESS)
        return Variant(QString());
    const QString text = QueryValueText(key, valueName);
    // The key is closed before the text is wrapped, whether or not a value was found.
    Registry::CloseKey(key);
    return Variant(text);
}

void SaveRegSetting(HKEY& root, QString& subKey, QString& valueName, QString& data)
{
    HKEY key = 0;
    if (Registry::CreateKey(root, subKey, key) != ERROR_SUCCESS)
        return;
    Registry::SetValue(key, valueName, REG_SZ, Cp1252::encode(data));
    Registry::CloseKey(key);
}

} // namespace MyCommon
