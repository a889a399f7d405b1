#pragma once

#include <array>

// One flag per port of a kind, numbered 1 to 32 as the port texts number them ("LPT1:" .. "LPT32:").
// A number outside 1 to 32 raises error 9 (subscript out of range) instead of touching memory.
class PortFlags {
public:
    static constexpr int Count = 32;

    bool& operator()(int n);
    bool operator()(int n) const;
    void clear() { flags_.fill(false); }
    bool any() const;

private:
    std::array<bool, Count> flags_{};
};
