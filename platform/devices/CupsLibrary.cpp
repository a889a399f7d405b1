/*
 * Loads libcups.so.2 once and shares the result: get() gives the library or null, and loadError()
 * gives the reason for a null. load() resolves each function in NUDO_CUPS_FUNCTIONS into its
 * member and keeps the library only when it is still valid afterwards.
 */
#include "platform/devices/CupsLibrary.h"

namespace {
struct Loaded {
    std::unique_ptr<CupsLibrary> library;
    QString error;
};

const Loaded& system()
{
    // A function-local static, so the load runs only once, on the first call of get() or
    // loadError().
    static const Loaded loaded = [] {
        Loaded l;
        l.library = CupsLibrary::load("libcups.so.2", &l.error);
        return l;
    }();
    return loaded;
}
} // namespace

const CupsLibrary* CupsLibrary::get()
{
    return system().library.get();
}

QString CupsLibrary::loadError()
{
    return system().error;
}

std::unique_ptr<CupsLibrary> CupsLibrary::load(const char* fileName, QString* error)
{
    std::unique_ptr<CupsLibrary> library(new CupsLibrary(fileName));
#define NUDO_CUPS_RESOLVE(name) library->library_.resolve(#name, library->name);
    NUDO_CUPS_FUNCTIONS(NUDO_CUPS_RESOLVE)
#undef NUDO_CUPS_RESOLVE
    if (library->library_.valid())
        return library;
    if (error)
        *error = library->library_.error();
    return nullptr;
}
