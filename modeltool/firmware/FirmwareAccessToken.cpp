/*
 * Chooses the firmware access token. value() reads the registry setting and accepts it only when
 * isValid finds exactly 16 ASCII letters and digits after encoding. Otherwise it returns the
 * built-in constant.
 */
#include "modeltool/firmware/FirmwareAccessToken.h"

#include "platform/base/Cp1252.h"
#include "platform/registry/Registry.h"

#include <QtGlobal>
#include <algorithm>

namespace {
constexpr char builtIn[] = "Q8VN2KX7RB4MT9WL";
// Ties the built-in constant's length to Length; the array's terminating NUL is not counted.
static_assert(sizeof(builtIn) - 1 == FirmwareAccessToken::Length);
} // namespace

bool FirmwareAccessToken::isValid(const QByteArray& token)
{
    // Explicit ranges keep the test to ASCII, so a byte encoded from an accented letter fails it.
    return token.size() == Length && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

QByteArray FirmwareAccessToken::value()
{
    const QString setting = Registry::readString(HKEY_LOCAL_MACHINE, SettingKey, SettingValue);
    if (!setting.isEmpty()) {
        const QByteArray token = Cp1252::encode(setting);
        if (isValid(token))
            return token;
        // Any other text would change what the records say; the value itself stays out of the log.
        qWarning("Firmware access token setting ignored: it is not %d ASCII letters and digits", Length);
    }
    // Exactly Length bytes are copied, leaving the array's terminating NUL out.
    return QByteArray(builtIn, Length);
}
