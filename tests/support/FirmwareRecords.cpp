/*
 * Builds the bytes the firmware tests compare against: patterned images, records of command,
 * length and token, and the test token written to the registry setting the program reads it from.
 */
#include "support/FirmwareRecords.h"

#include "modeltool/firmware/FirmwareAccessToken.h"
#include "platform/registry/Registry.h"

#include <QString>

namespace firmwaretest {

QByteArray image(int size, char first)
{
    QByteArray data(size, '\0');
    // The pattern repeats every 23 bytes, so with first 'A' byte 24 is 'B' again.
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(first + i % 23);
    return data;
}

QByteArray rec(const char* command, qsizetype length, bool token)
{
    QByteArray r = QByteArray(command) + QByteArray::number(length) + '\r';
    return token ? r + testToken + '\r' : r;
}

bool storeTestToken()
{
    return Registry::writeString(HKEY_LOCAL_MACHINE, FirmwareAccessToken::SettingKey, FirmwareAccessToken::SettingValue,
                                 QString::fromLatin1(testToken));
}

} // namespace firmwaretest
