#pragma once

#include "platform/system/SystemLocale.h"

#include <optional>

namespace testenv {
// Pins the locale's separators (and whether it measures in metric units) for one test, whatever the machine says;
// the override goes at the end.
class ScopedLocale {
public:
    ScopedLocale(QChar decimalSeparator, QChar groupSeparator, bool metric = false)
    {
        SystemLocale::Info info;
        info.metric = metric;
        info.decimalSeparator = decimalSeparator;
        info.groupSeparator = groupSeparator;
        SystemLocale::setOverride(info);
    }
    ~ScopedLocale() { SystemLocale::setOverride(std::nullopt); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
};
} // namespace testenv
