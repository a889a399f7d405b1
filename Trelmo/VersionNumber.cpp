/*
 * Turns dotted text into a list of numbers and orders two such lists part by part, a missing
 * trailing part counting as 0.
 */
#include "Trelmo/VersionNumber.h"

#include <QStringList>
#include <algorithm>

VersionNumber VersionNumber::parse(const QString& text)
{
    const QStringList numbers = text.trimmed().split(QLatin1Char('.'));
    std::vector<uint32_t> parts;
    for (const QString& number : numbers) {
        bool ok = false;
        const uint32_t n = number.toUInt(&ok);
        const bool digits =
            !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
        // One bad part, including the empty one in "2." or "1..3", discards the whole text.
        if (!ok || !digits)
            return VersionNumber();
        parts.push_back(n);
    }
    return VersionNumber(std::move(parts));
}

int VersionNumber::compare(const VersionNumber& other) const
{
    const size_t n = std::max(parts_.size(), other.parts_.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = i < parts_.size() ? parts_[i] : 0;
        const uint32_t b = i < other.parts_.size() ? other.parts_[i] : 0;
        // 5.0.2717.2000 against 5.00.0518: 5 equals 5, 0 equals 0, then 2717 beats 518, giving 1.
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}
