#pragma once

#include <cstdint>

// The character ranges a font of the set is made of, by their position in the range list: five fixed ranges
// (codes 71 to 75), each a span of code-table indexes, then the custom range (code 235) chosen in the character
// picker. A font keeps its range's code.
class FontRanges {
public:
    struct Fixed {
        int32_t from;
        int32_t to;
        const char* name;
        int32_t code;
    };
    static constexpr Fixed FixedRanges[] = {
        {0, 95, "ASCII (32-127)", 71}, {0, 223, "Full ASCII", 72}, {65, 90, "Lower Case", 73},
        {33, 58, "Upper Case", 74},    {16, 25, "Numeric", 75},
    };
    static constexpr int FixedCount = int(sizeof FixedRanges / sizeof FixedRanges[0]);
    static constexpr int32_t FirstCode = FixedRanges[0].code;
    static constexpr int32_t LastCode = FixedRanges[FixedCount - 1].code;
    static constexpr int FullPosition = 1;
    static constexpr int32_t CustomCode = 235;
    static constexpr int CustomPosition = FixedCount;

    // The list position of a range code; -1 for a code of no range.
    static constexpr int position(int32_t code)
    {
        if (code >= FirstCode && code <= LastCode)
            return code - FirstCode;
        return code == CustomCode ? CustomPosition : -1;
    }
};
