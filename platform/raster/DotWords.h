#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Eight bytes of a 1-bit row as one word, the first byte most significant, so that shifting the word shifts the
// dots; for moving glyph rows a word at a time.
inline uint64_t loadDots(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}

inline void storeDots(uint8_t* p, uint64_t v)
{
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}
