/*
 * Loads the zip library once, on the first call of get or loadError, and keeps either the object
 * or the loader's error for the rest of the program. The local static makes that first load run
 * only once, even when several threads call at the same time.
 */
#include "platform/packages/ZipLibrary.h"

namespace {
struct Loaded {
    std::unique_ptr<ZipLibrary> library;
    QString error;
};

const Loaded& system()
{
    static const Loaded loaded = [] {
        Loaded l;
        l.library = ZipLibrary::load("libzip.so.4", &l.error);
        return l;
    }();
    return loaded;
}
} // namespace

const ZipLibrary* ZipLibrary::get()
{
    return system().library.get();
}

QString ZipLibrary::loadError()
{
    return system().error;
}

std::unique_ptr<ZipLibrary> ZipLibrary::load(const char* fileName, QString* error)
{
    std::unique_ptr<ZipLibrary> library(new ZipLibrary(fileName));
#define NUDO_ZIP_RESOLVE(name) library->library_.resolve(#name, library->name);
    NUDO_ZIP_FUNCTIONS(NUDO_ZIP_RESOLVE)
#undef NUDO_ZIP_RESOLVE
    if (library->library_.valid())
        return library;
    if (error)
        *error = library->library_.error();
    return nullptr;
}
