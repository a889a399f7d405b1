#pragma once

#include <QByteArray>
#include <QString>

// The value with which the printer accepts a firmware write: 16 ASCII letters and digits, the same in every
// record that carries it. The program's built-in value can be replaced by the setting "AccessToken" under
// HKEY_LOCAL_MACHINE\SOFTWARE\Nudo\Firmware. The value is a secret between program and printer: it goes into the
// records and nowhere else (no log, message or status text).
class FirmwareAccessToken {
public:
    static inline const QString SettingKey = QStringLiteral("SOFTWARE\\Nudo\\Firmware");
    static inline const QString SettingValue = QStringLiteral("AccessToken");
    static constexpr int Length = 16;

    // The setting when it holds a valid token, otherwise the built-in value.
    static QByteArray value();
    static bool isValid(const QByteArray& token);
};
