#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// A dotted version ("5.00.2919.6307", "2.37") compared number by number, so that "5.0.2717.2000" is newer than
// "5.00.0518". Missing parts count as 0; leading zeros mean nothing.
class VersionNumber {
public:
    VersionNumber() = default;
    explicit VersionNumber(std::vector<uint32_t> parts) : parts_(std::move(parts)) {}
    // The numbers of a text's dotted digit runs; an empty version when the text does not start with a digit or a
    // part is not all digits (or too large).
    static VersionNumber parse(const QString& text);

    bool isValid() const { return !parts_.empty(); }
    const std::vector<uint32_t>& parts() const { return parts_; }
    // -1, 0 or 1.
    int compare(const VersionNumber& other) const;
    bool operator<(const VersionNumber& o) const { return compare(o) < 0; }
    bool operator>(const VersionNumber& o) const { return compare(o) > 0; }
    bool operator>=(const VersionNumber& o) const { return compare(o) >= 0; }
    bool operator==(const VersionNumber& o) const { return compare(o) == 0; }

private:
    std::vector<uint32_t> parts_;
};
