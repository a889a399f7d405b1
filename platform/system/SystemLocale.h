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

    // The override when one is set, else the environment's locale.
    static Info current();
    static QChar decimalSeparator() { return current().decimalSeparator; }
    // Does the text read as a number with the current separators (NumericText::IsNumeric)?
    static bool isNumeric(const QString& text);
    static void setOverride(std::optional<Info> info);

    // The answers for explicit locale names ("de_DE.UTF-8", "sv_SE", "C"): messages gives the language, numeric
    // the separators, measurement the measurement system. An empty name, "C", "POSIX" and a name no locale table
    // knows count as U.S. English, the locale a Windows system starts with. A language without a Windows id here
    // keeps its English name and gets id 0.
    static Info fromLocaleNames(const QString& messages, const QString& numeric, const QString& measurement);

    // The locale name the environment gives for a category: LC_ALL, else the category's variable (such as
    // "LC_NUMERIC"), else LANG; empty values count as unset.
    static QString localeNameFor(const char* categoryVariable);

    // The language's own name for a Windows language id ("svenska" for 0x041D, "English" for 0x0809), as the
    // built-in language list shows it; empty for an id this table does not know.
    static QString nativeLanguageName(int32_t languageId);
};
