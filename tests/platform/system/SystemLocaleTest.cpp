/*
 * Checks SystemLocale::current against the POSIX locale variables. Each table case sets or unsets
 * LC_ALL, LC_MESSAGES, LC_NUMERIC, LC_MEASUREMENT and LANG. It then compares the English language
 * name, the Windows language id, the metric flag and the decimal separator. Further tests cover an
 * installed override and the native names of Windows ids.
 */
#include "platform/system/SystemLocale.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// Holds the five environment values, where nullptr means unset, followed by the expected answers.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lcNumeric;
    const char* lcMeasurement;
    const char* lang;
    const char* name;
    int32_t id;
    bool metric;
    char decimal;
};

// Converts to ScopedEnv's optional: nullptr unsets the variable, while an empty string stays a set
// but empty value.
std::optional<QByteArray> value(const char* v)
{
    return v ? std::optional<QByteArray>(v) : std::nullopt;
}
} // namespace

TEST(SystemLocale, AnswersFromThePosixLocale)
{
    // Clears any override left by another test, so that current() reads the environment.
    SystemLocale::setOverride(std::nullopt);
    // Each question takes its own category. For example, with LC_MESSAGES=en_GB,
    // LC_MEASUREMENT=en_US and LANG=de_DE, the name and id come from en_GB (English, 0x0809).
    // Metric comes from en_US (false), and the decimal separator falls back to LANG's German ','.
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "de_DE.UTF-8", "German", 0x0407, true, ','},
        {nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8", "English", 0x0409, false, '.'},
        {nullptr, nullptr, nullptr, nullptr, "en_GB.UTF-8", "English", 0x0809, true, '.'},
        {nullptr, nullptr, nullptr, nullptr, "sv_SE.UTF-8", "Swedish", 0x041D, true, ','},
        {nullptr, nullptr, nullptr, nullptr, "fr_CA.UTF-8", "French", 0x0C0C, true, ','},
        {nullptr, nullptr, nullptr, nullptr, "de_CH.UTF-8", "German", 0x0807, true, '.'},
        {nullptr, nullptr, nullptr, nullptr, "de_DE@euro", "German", 0x0407, true, ','},
        {nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8", "Japanese", 0x0411, true, '.'},
        {nullptr, nullptr, nullptr, nullptr, "nb_NO.UTF-8", "Norwegian", 0x0414, true, ','},
        {nullptr, nullptr, nullptr, nullptr, "it", "Italian", 0x0410, true, ','},
        // Nothing set, C, POSIX and a name nobody knows: a Windows system's U.S. English.
        {nullptr, nullptr, nullptr, nullptr, nullptr, "English", 0x0409, false, '.'},
        {nullptr, nullptr, nullptr, nullptr, "C.UTF-8", "English", 0x0409, false, '.'},
        {nullptr, nullptr, nullptr, nullptr, "POSIX", "English", 0x0409, false, '.'},
        {nullptr, nullptr, nullptr, nullptr, "xx_YY", "English", 0x0409, false, '.'},
        // A language Qt knows and Windows gives no id here: its name, id 0.
        {nullptr, nullptr, nullptr, nullptr, "yo_NG.UTF-8", "Yoruba", 0, true, '.'},
        // LC_ALL wins over everything; each category variable wins over LANG for its own question.
        {"fr_FR.UTF-8", "sv_SE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "French", 0x040C, true, ','},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, "en_US.UTF-8", "English", 0x0409, false, ','},
        {nullptr, "en_GB.UTF-8", nullptr, "en_US.UTF-8", "de_DE.UTF-8", "English", 0x0809, false, ','},
        {nullptr, "sv_SE.UTF-8", "C", nullptr, "en_US.UTF-8", "Swedish", 0x041D, false, '.'},
        // Empty values count as unset.
        {"", "", "", "", "sv_SE.UTF-8", "Swedish", 0x041D, true, ','},
    };
    for (const auto& c : cases) {
        // Each case's ScopedEnv objects are destroyed at the end of its iteration, restoring the
        // environment before the next case sets its own.
        std::vector<std::unique_ptr<ScopedEnv>> env;
        env.push_back(std::make_unique<ScopedEnv>("LC_ALL", value(c.lcAll)));
        env.push_back(std::make_unique<ScopedEnv>("LC_MESSAGES", value(c.lcMessages)));
        env.push_back(std::make_unique<ScopedEnv>("LC_NUMERIC", value(c.lcNumeric)));
        env.push_back(std::make_unique<ScopedEnv>("LC_MEASUREMENT", value(c.lcMeasurement)));
        env.push_back(std::make_unique<ScopedEnv>("LANG", value(c.lang)));
        const auto info = SystemLocale::current();
        // Only LANG and LC_ALL are named in failure messages to identify the case.
        const std::string where =
            std::string("LANG=") + (c.lang ? c.lang : "(unset)") + " LC_ALL=" + (c.lcAll ? c.lcAll : "(unset)");
        EXPECT_EQ(info.englishLanguageName, QLatin1String(c.name)) << where;
        EXPECT_EQ(info.languageId, c.id) << where;
        EXPECT_EQ(info.metric, c.metric) << where;
        EXPECT_EQ(info.decimalSeparator, QLatin1Char(c.decimal)) << where;
    }
}

TEST(SystemLocale, OverrideWinsOverTheEnvironment)
{
    ScopedEnv lang("LANG", QByteArray("de_DE.UTF-8"));
    ScopedEnv all("LC_ALL", std::nullopt);
    // Only the name and id are set here; the test checks the id alone.
    SystemLocale::Info swedish;
    swedish.englishLanguageName = QStringLiteral("Swedish");
    swedish.languageId = 0x041D;
    SystemLocale::setOverride(swedish);
    EXPECT_EQ(SystemLocale::current().languageId, 0x041D);
    SystemLocale::setOverride(std::nullopt);
    // With the override cleared, LANG=de_DE is read again: id 0x0407, and a ',' separator from the
    // static decimalSeparator().
    EXPECT_EQ(SystemLocale::current().languageId, 0x0407);
    EXPECT_EQ(SystemLocale::decimalSeparator(), QLatin1Char(','));
}

TEST(SystemLocale, NativeLanguageNamesOfWindowsIds)
{
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x0809), QStringLiteral("English"));
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x0409), QStringLiteral("English"));
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x0419), QString::fromUtf8("русский"));
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x041D), QStringLiteral("svenska"));
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x0807), QStringLiteral("Deutsch"));
    // 0x7FFF gives an empty name, while both English ids above give the same "English".
    EXPECT_EQ(SystemLocale::nativeLanguageName(0x7FFF), QString());
}
