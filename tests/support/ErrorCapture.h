#pragma once

#include "platform/base/ComError.h"

#include <QString>
#include <cstdint>
#include <ostream>
#include <utility>

// Lets GoogleTest print texts in its failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testenv {
// The numbered error a call raised; number 0 when it raised none.
struct RaisedError {
    int32_t number = 0;
    QString source;
    QString description;
};

template <class F> RaisedError raisedBy(F&& call)
{
    try {
        call();
    } catch (const ComError& e) {
        return {e.number(), e.source(), e.description()};
    }
    return {};
}
} // namespace testenv

// The number of the numbered error that call raises, or 0 when it raises none.
template <class F> int32_t errorOf(F&& call)
{
    return testenv::raisedBy(std::forward<F>(call)).number;
}
