#pragma once

#include "platform/base/ComError.h"

#include <QString>
#include <cstdint>

// The library's one error convention: error 0x8004C350 + n with a source naming class and member
// ("Doc:Add Method") and the library's text for n.
[[noreturn]] void RaiseLibraryError(int32_t n, const QString& source);
// The library keeps no texts of its own, so every n gives the fallback text.
QString GetLibraryErrorText(int32_t n);

// Runs a member's body; whatever fails inside it is reported as library error 101 with the member's source.
// Changes made before the failure stay.
template <class Body> decltype(auto) WithLibraryError(const char* source, Body&& body)
{
    try {
        return body();
    } catch (...) {
        RaiseLibraryError(101, QString::fromLatin1(source));
    }
}
