#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

// The user's locale as the programs ask about it: decimal separator for numbers written as text, the language
// name as Windows spells it in English ("English", "German", ...), the language id and the measurement system.
// Read from the POSIX locale (LC_ALL, then LC_NUMERIC / LC_MESSAGES / LC_MEASUREMENT, then LANG); tests set an
// override so they do not depend on the machine.
class SystemLocale {
public:
    struct Info {
        QString englishLanguageName = QStringLiteral("English");
        int32_t languageId = 0x0409;
        bool metric = false;
        QChar decimalSeparator = QLatin1Char('.');
        QChar groupSeparator = QLatin1Char(',');
    };

    static Info current();
    static QChar decimalSeparator() { return current().decimalSeparator; }
    static void setOverride(std::optional<Info> info);
};
