#pragma once

#include "platform/base/ComError.h"

#include <functional>

// The number of the numbered error that f raises, or 0 when it raises none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}
