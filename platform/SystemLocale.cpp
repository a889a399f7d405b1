/*
 * current() answers the override when one is set; otherwise it builds Info from Qt's system
 * locale, keeping the first character of each separator and falling back to '.' and ','.
 */
#include "platform/SystemLocale.h"

#include <QLocale>

namespace {
std::optional<SystemLocale::Info>& overrideSlot()
{
    static std::optional<SystemLocale::Info> slot;
    return slot;
}
} // namespace

SystemLocale::Info SystemLocale::current()
{
    if (overrideSlot())
        return *overrideSlot();
    const QLocale system = QLocale::system();
    Info info;
    // languageId is not read here, so it keeps Info's default.
    info.englishLanguageName = QLocale::languageToString(system.language());
    info.decimalSeparator = system.decimalPoint().isEmpty() ? QLatin1Char('.') : system.decimalPoint().at(0);
    info.groupSeparator = system.groupSeparator().isEmpty() ? QLatin1Char(',') : system.groupSeparator().at(0);
    info.metric = system.measurementSystem() == QLocale::MetricSystem;
    return info;
}

// Passing std::nullopt clears the override.
void SystemLocale::setOverride(std::optional<Info> info) { overrideSlot() = std::move(info); }
