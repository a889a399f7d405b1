#pragma once

#include <QMetaType>
#include <cstdint>

// The fixed-point money type of the automation world: a 64-bit count of ten-thousandths, so values keep four
// decimal places exactly (font sizes such as 8.25 among them).
class Currency {
public:
    Currency() = default;

    // Rounds half to even to four places; a value beyond the range (about ±9.2e14) raises the overflow error 6.
    static Currency fromDouble(double value);
    static Currency fromUnits(int64_t tenThousandths) { return Currency(tenThousandths); }

    int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / 10000.0; }

    bool operator==(const Currency& other) const { return units_ == other.units_; }
    bool operator!=(const Currency& other) const { return units_ != other.units_; }

private:
    explicit Currency(int64_t units) : units_(units) {}
    int64_t units_ = 0;
};

Q_DECLARE_METATYPE(Currency)
