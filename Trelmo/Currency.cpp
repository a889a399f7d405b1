#include "Trelmo/Currency.h"

#include "platform/base/ComError.h"

#include <cmath>

Currency Currency::fromDouble(double value)
{
    const double scaled = std::nearbyint(value * 10000.0);
    // 2^63 is exactly representable, so the bound test is exact.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throw ComError::standard(ErrorNumbers::Overflow);
    return Currency(static_cast<int64_t>(scaled));
}
