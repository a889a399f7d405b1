#include "platform/base/LoadedLibrary.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* fileName) : fileName_(QString::fromUtf8(fileName))
{
    // Bound at once, so that a library missing a function fails here and not at a call; its symbols stay its own.
    handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = QStringLiteral("cannot load %1: %2").arg(fileName_, QString::fromUtf8(why ? why : "unknown error"));
    }
}

void* LoadedLibrary::address(const char* name)
{
    if (!handle_)
        return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (!found && error_.isEmpty())
        error_ = QStringLiteral("%1 lacks %2").arg(fileName_, QString::fromUtf8(name));
    return found;
}
