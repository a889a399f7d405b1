/*
 * Checks that parsed version strings compare part by part as numbers, that swapping the operands
 * negates the result, and that malformed strings parse as invalid.
 */
#include "Trelmo/VersionNumber.h"

#include <gtest/gtest.h>

TEST(VersionNumber, ComparesNumberByNumber)
{
    // "2.37" beats "2.4" because 37 > 4, and "4.74.8702.00" equals "4.74.8702", so a trailing zero
    // part counts as absent.
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"5.0.2717.2000", "5.00.0518", 1}, // as text the second would win
        {"4.74.8702.00", "4.74.8702", 0},  {"4.72.8164.0", "4.72.7290", 1}, {"10.0", "9.99", 1}, {"2.37", "2.4", 1},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(VersionNumber::parse(QLatin1String(a)).compare(VersionNumber::parse(QLatin1String(b))), expected)
            << a << " " << b;
        EXPECT_EQ(VersionNumber::parse(QLatin1String(b)).compare(VersionNumber::parse(QLatin1String(a))), -expected);
    }
    // Rejected: empty text, words, an empty part, trailing letters and an overlong number.
    for (const char* bad : {"", "unknown", "1..2", "1.2a", "99999999999"})
        EXPECT_FALSE(VersionNumber::parse(QLatin1String(bad)).isValid()) << bad;
}
