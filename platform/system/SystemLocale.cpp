/*
 * Builds locale answers from POSIX locale names. parse cuts a name to language and territory, find
 * looks that pair up in Languages for a Windows id and English name, and qtLocale turns it into a
 * QLocale for separators and measurement system. current() returns the override when one is set,
 * else reads the environment per category through localeNameFor. nativeLanguageName walks the same
 * table by id.
 */
#include "platform/system/SystemLocale.h"

#include "platform/base/NumericText.h"

#include <QLocale>
#include <cstring>

namespace {
// A function-local static, so it exists before first use; an empty optional means the environment
// is read.
std::optional<SystemLocale::Info>& overrideSlot()
{
    static std::optional<SystemLocale::Info> slot;
    return slot;
}

// A POSIX language (and territory) with the Windows language id and the English name Windows gives it. An entry
// with an empty territory is the language's default; the first entry of a language is its default.
struct WindowsLanguage {
    // Lower case, as parse returns it; find compares with ==, so case must match.
    const char* language;
    // Upper case or empty; the empty entry is what find falls back to when a territory is not
    // listed.
    const char* territory;
    // Ids repeat across entries ("en" and "en_US" share one); nativeLanguageName takes the first
    // entry with the id.
    int32_t id;
    const char* englishName;
};

// clang-format off
constexpr WindowsLanguage Languages[] = {
    {"ar", "", 0x0401, "Arabic"}, {"ar", "SA", 0x0401, "Arabic"}, {"ar", "EG", 0x0C01, "Arabic"},
    {"bg", "", 0x0402, "Bulgarian"},
    {"ca", "", 0x0403, "Catalan"},
    {"zh", "", 0x0804, "Chinese"}, {"zh", "CN", 0x0804, "Chinese"}, {"zh", "TW", 0x0404, "Chinese"},
    {"zh", "HK", 0x0C04, "Chinese"}, {"zh", "SG", 0x1004, "Chinese"}, {"zh", "MO", 0x1404, "Chinese"},
    {"cs", "", 0x0405, "Czech"},
    {"da", "", 0x0406, "Danish"},
    {"de", "", 0x0407, "German"}, {"de", "DE", 0x0407, "German"}, {"de", "CH", 0x0807, "German"},
    {"de", "AT", 0x0C07, "German"}, {"de", "LU", 0x1007, "German"}, {"de", "LI", 0x1407, "German"},
    {"el", "", 0x0408, "Greek"},
    {"en", "", 0x0409, "English"}, {"en", "US", 0x0409, "English"}, {"en", "GB", 0x0809, "English"},
    {"en", "AU", 0x0C09, "English"}, {"en", "CA", 0x1009, "English"}, {"en", "NZ", 0x1409, "English"},
    {"en", "IE", 0x1809, "English"}, {"en", "ZA", 0x1C09, "English"}, {"en", "JM", 0x2009, "English"},
    {"en", "BZ", 0x2809, "English"}, {"en", "TT", 0x2C09, "English"}, {"en", "ZW", 0x3009, "English"},
    {"en", "PH", 0x3409, "English"}, {"en", "IN", 0x4009, "English"}, {"en", "MY", 0x4409, "English"},
    {"en", "SG", 0x4809, "English"},
    {"es", "", 0x0C0A, "Spanish"}, {"es", "ES", 0x0C0A, "Spanish"}, {"es", "MX", 0x080A, "Spanish"},
    {"es", "GT", 0x100A, "Spanish"}, {"es", "CR", 0x140A, "Spanish"}, {"es", "PA", 0x180A, "Spanish"},
    {"es", "DO", 0x1C0A, "Spanish"}, {"es", "VE", 0x200A, "Spanish"}, {"es", "CO", 0x240A, "Spanish"},
    {"es", "PE", 0x280A, "Spanish"}, {"es", "AR", 0x2C0A, "Spanish"}, {"es", "EC", 0x300A, "Spanish"},
    {"es", "CL", 0x340A, "Spanish"}, {"es", "UY", 0x380A, "Spanish"}, {"es", "PY", 0x3C0A, "Spanish"},
    {"es", "BO", 0x400A, "Spanish"}, {"es", "SV", 0x440A, "Spanish"}, {"es", "HN", 0x480A, "Spanish"},
    {"es", "NI", 0x4C0A, "Spanish"}, {"es", "PR", 0x500A, "Spanish"}, {"es", "US", 0x540A, "Spanish"},
    {"fi", "", 0x040B, "Finnish"},
    {"fr", "", 0x040C, "French"}, {"fr", "FR", 0x040C, "French"}, {"fr", "BE", 0x080C, "French"},
    {"fr", "CA", 0x0C0C, "French"}, {"fr", "CH", 0x100C, "French"}, {"fr", "LU", 0x140C, "French"},
    {"fr", "MC", 0x180C, "French"},
    {"he", "", 0x040D, "Hebrew"}, {"iw", "", 0x040D, "Hebrew"},
    {"hu", "", 0x040E, "Hungarian"},
    {"is", "", 0x040F, "Icelandic"},
    {"it", "", 0x0410, "Italian"}, {"it", "IT", 0x0410, "Italian"}, {"it", "CH", 0x0810, "Italian"},
    {"ja", "", 0x0411, "Japanese"},
    {"ko", "", 0x0412, "Korean"},
    {"nl", "", 0x0413, "Dutch"}, {"nl", "NL", 0x0413, "Dutch"}, {"nl", "BE", 0x0813, "Dutch"},
    {"nb", "", 0x0414, "Norwegian"}, {"no", "", 0x0414, "Norwegian"}, {"nn", "", 0x0814, "Norwegian"},
    {"pl", "", 0x0415, "Polish"},
    {"pt", "", 0x0416, "Portuguese"}, {"pt", "BR", 0x0416, "Portuguese"}, {"pt", "PT", 0x0816, "Portuguese"},
    {"rm", "", 0x0417, "Romansh"},
    {"ro", "", 0x0418, "Romanian"},
    {"ru", "", 0x0419, "Russian"},
    {"hr", "", 0x041A, "Croatian"}, {"hr", "BA", 0x101A, "Croatian"},
    {"sr", "", 0x0C1A, "Serbian"}, {"sr", "RS", 0x281A, "Serbian"}, {"sr", "ME", 0x301A, "Serbian"},
    {"bs", "", 0x141A, "Bosnian"},
    {"sk", "", 0x041B, "Slovak"},
    {"sq", "", 0x041C, "Albanian"},
    {"sv", "", 0x041D, "Swedish"}, {"sv", "SE", 0x041D, "Swedish"}, {"sv", "FI", 0x081D, "Swedish"},
    {"th", "", 0x041E, "Thai"},
    {"tr", "", 0x041F, "Turkish"},
    {"ur", "", 0x0420, "Urdu"},
    {"id", "", 0x0421, "Indonesian"},
    {"uk", "", 0x0422, "Ukrainian"},
    {"be", "", 0x0423, "Belarusian"},
    {"sl", "", 0x0424, "Slovenian"},
    {"et", "", 0x0425, "Estonian"},
    {"lv", "", 0x0426, "Latvian"},
    {"lt", "", 0x0427, "Lithuanian"},
    {"fa", "", 0x0429, "Persian"},
    {"vi", "", 0x042A, "Vietnamese"},
    {"hy", "", 0x042B, "Armenian"},
    {"az", "", 0x042C, "Azerbaijani"},
    {"eu", "", 0x042D, "Basque"},
    {"mk", "", 0x042F, "Macedonian"},
    {"af", "", 0x0436, "Afrikaans"},
    {"ka", "", 0x0437, "Georgian"},
    {"fo", "", 0x0438, "Faroese"},
    {"hi", "", 0x0439, "Hindi"},
    {"mt", "", 0x043A, "Maltese"},
    {"ga", "", 0x083C, "Irish"},
    {"ms", "", 0x043E, "Malay"},
    {"kk", "", 0x043F, "Kazakh"},
    {"sw", "", 0x0441, "Swahili"},
    {"bn", "", 0x0445, "Bengali"},
    {"ta", "", 0x0449, "Tamil"},
    {"cy", "", 0x0452, "Welsh"},
    {"gl", "", 0x0456, "Galician"},
};
// clang-format on

struct PosixName {
    QString language;  // lower case, "" for C and POSIX
    QString territory; // upper case, may be empty
};

// "de_DE.UTF-8@euro" gives de and DE; codeset and modifier play no part in these answers.
PosixName parse(const QString& name)
{
    QString base = name;
    // '@' is cut before '.': "de_DE.UTF-8@euro" becomes "de_DE.UTF-8" and then "de_DE". "C.UTF-8"
    // ends as "C" and so counts as C below.
    for (const QChar end : {QLatin1Char('@'), QLatin1Char('.')}) {
        if (const qsizetype at = base.indexOf(end); at >= 0)
            base.truncate(at);
    }
    // An empty language makes fromLocaleNames keep its U.S. English language answers and qtLocale
    // return U.S. English.
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return {};
    const qsizetype sep = base.indexOf(QLatin1Char('_'));
    // "sv" alone gives language sv and no territory; "pt_br" gives pt and BR after the case
    // changes.
    if (sep < 0)
        return {base.toLower(), QString()};
    return {base.left(sep).toLower(), base.mid(sep + 1).toUpper()};
}

const WindowsLanguage* find(const PosixName& n)
{
    // An exact match anywhere wins, so "en_GB" gives 0x0809; an unlisted territory such as "en_XX"
    // gets the first empty-territory entry of its language; an unlisted language gives nullptr.
    const WindowsLanguage* fallback = nullptr;
    for (const auto& entry : Languages) {
        if (n.language != QLatin1String(entry.language))
            continue;
        if (n.territory == QLatin1String(entry.territory))
            return &entry;
        // Only the first default entry is kept, so a later empty entry of the same language never
        // replaces it.
        if (!fallback && entry.territory[0] == '\0')
            fallback = &entry;
    }
    return fallback;
}

// The Qt locale that stands for a POSIX name; C, POSIX and unknown names stand for U.S. English.
QLocale qtLocale(const PosixName& n)
{
    // "de" with "CH" gives "de_CH"; Qt turns a name it cannot place into the C locale, which is
    // then replaced by U.S. English as well.
    const QString name = n.territory.isEmpty() ? n.language : n.language + QLatin1Char('_') + n.territory;
    const QLocale locale(name);
    if (n.language.isEmpty() || locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QString SystemLocale::localeNameFor(const char* categoryVariable)
{
    // The first non-empty value wins: with LC_ALL unset, LC_NUMERIC=de_DE and LANG=en_US, numbers
    // follow de_DE while messages and measurement follow en_US.
    for (const char* var : {"LC_ALL", categoryVariable, "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

SystemLocale::Info SystemLocale::fromLocaleNames(const QString& messages, const QString& numeric,
                                                 const QString& measurement)
{
    Info info;
    // Only the messages name decides the language; numeric and measurement names play no part in
    // it.
    const PosixName language = parse(messages);
    if (!language.language.isEmpty()) {
        if (const WindowsLanguage* entry = find(language)) {
            info.englishLanguageName = QLatin1String(entry->englishName);
            info.languageId = entry->id;
        } else if (const QLocale qt(language.language); qt.language() != QLocale::C) {
            // A language Windows gives no id here: its name still lets a language file offer it.
            info.englishLanguageName = QLocale::languageToString(qt.language());
            info.languageId = 0;
        }
        // A name nobody knows leaves the U.S. English answers.
    }
    // The numeric name alone gives the separators; an empty or C name gives the U.S. '.' and ','.
    const QLocale number = qtLocale(parse(numeric));
    const QString point = number.decimalPoint();
    const QString group = number.groupSeparator();
    // Info holds one QChar, so a separator Qt reports as empty or longer than one character falls
    // back to the U.S. one.
    info.decimalSeparator = point.size() == 1 ? point.at(0) : QLatin1Char('.');
    info.groupSeparator = group.size() == 1 ? group.at(0) : QLatin1Char(',');
    // Windows counts only the U.S. system as not metric; the United Kingdom is metric there.
    info.metric = qtLocale(parse(measurement)).measurementSystem() != QLocale::ImperialUSSystem;
    return info;
}

SystemLocale::Info SystemLocale::current()
{
    // The override is returned whole; no environment variable is read while one is set.
    if (overrideSlot())
        return *overrideSlot();
    // Each category is looked up on its own, so a mixed environment can give German separators
    // with English texts.
    return fromLocaleNames(localeNameFor("LC_MESSAGES"), localeNameFor("LC_NUMERIC"), localeNameFor("LC_MEASUREMENT"));
}

void SystemLocale::setOverride(std::optional<Info> info)
{
    // std::nullopt clears the override, so the next current() reads the environment again.
    overrideSlot() = std::move(info);
}

QString SystemLocale::nativeLanguageName(int32_t languageId)
{
    // The first entry with the id answers; id 0, given to languages without a table entry, matches
    // none and gives an empty name.
    for (const auto& entry : Languages) {
        if (entry.id != languageId)
            continue;
        // Windows names the language, not the regional variant: "English" for every English, "Deutsch" for Swiss
        // German. Qt's name for the language's main locale gives that, except that it calls English "American".
        if (std::strcmp(entry.language, "en") == 0)
            return QStringLiteral("English");
        // Only the bare language is used, so 0x0807 (de with CH) asks Qt for "de" and gets the
        // German name without any region.
        const QLocale qt(QLatin1String(entry.language));
        // A language Qt does not know comes back as C and gives an empty name rather than the C
        // locale's.
        return qt.language() == QLocale::C ? QString() : qt.nativeLanguageName();
    }
    return QString();
}

bool SystemLocale::isNumeric(const QString& text)
{
    const Info locale = current();
    // current() is read on every call, so a changed override or environment counts from the next
    // check.
    return NumericText::IsNumeric(text, locale.decimalSeparator, locale.groupSeparator);
}
