/*
 * Maps port numbers 1 to 32 onto the zero-based slots of the flag array. Both accessors go through
 * checkPort, so a bad number throws before any slot is touched.
 */
#include "modeltool/common/PortFlags.h"

#include "platform/base/ComError.h"

#include <algorithm>

namespace {
void checkPort(int n)
{
    if (n < 1 || n > PortFlags::Count)
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("PortFlags"));
}
} // namespace

bool& PortFlags::operator()(int n)
{
    checkPort(n);
    // Port 1 is slot 0 and port 32 is slot 31.
    return flags_[static_cast<size_t>(n - 1)];
}

bool PortFlags::operator()(int n) const
{
    checkPort(n);
    return flags_[static_cast<size_t>(n - 1)];
}

bool PortFlags::any() const
{
    return std::any_of(flags_.begin(), flags_.end(), [](bool f) { return f; });
}
