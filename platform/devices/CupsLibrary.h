/*
 * Declares, from one list of client-library function names, both a typed pointer slot for each
 * function and the code that resolves all of them from a loaded library. The list macro is
 * expanded twice, with a different per-entry macro each time, so the slots and the resolution
 * always stay in step: adding or removing a name in the list changes both. Each slot's type is
 * taken from the declaration in cups/cups.h, so every call through a slot is checked against the
 * header's own signature, and a name the header does not declare fails to compile.
 */
#pragma once

#include "platform/base/LoadedLibrary.h"

#include <QString>
#include <cups/cups.h>
#include <memory>

// The functions the spooler uses from the print service's client library.
#define NUDO_CUPS_FUNCTIONS(F)                                                                                         \
    F(cupsCreateJob)                                                                                                   \
    F(cupsDoRequest)                                                                                                   \
    F(cupsEncryption)                                                                                                  \
    F(cupsFinishDocument)                                                                                              \
    F(cupsLastErrorString)                                                                                             \
    F(cupsServer)                                                                                                      \
    F(cupsStartDocument)                                                                                               \
    F(cupsUser)                                                                                                        \
    F(cupsWriteRequestData)                                                                                            \
    F(httpAssembleURIf)                                                                                                \
    F(httpClose)                                                                                                       \
    F(httpConnect2)                                                                                                    \
    F(ippAddString)                                                                                                    \
    F(ippAddStrings)                                                                                                   \
    F(ippDelete)                                                                                                       \
    F(ippFirstAttribute)                                                                                               \
    F(ippGetBoolean)                                                                                                   \
    F(ippGetCount)                                                                                                     \
    F(ippGetGroupTag)                                                                                                  \
    F(ippGetInteger)                                                                                                   \
    F(ippGetName)                                                                                                      \
    F(ippGetStatusCode)                                                                                                \
    F(ippGetString)                                                                                                    \
    F(ippNewRequest)                                                                                                   \
    F(ippNextAttribute)                                                                                                \
    F(ippPort)

// The print service's client library, loaded on the spooler's first call instead of at every program start: with
// it come some twenty libraries (encryption, Kerberos, service discovery) that would be loaded and set up before
// the first window otherwise, in programs that mostly never print through the spooler.
class CupsLibrary : public LoadedFunctions<CupsLibrary> {
public:
    // The soname with its major number, as the runtime package installs it; the bare libcups.so
    // link usually comes only with the development files.
    static constexpr const char* SystemFile = "libcups.so.2";

// One member per listed name, typed as a pointer to that function and starting as nullptr, so no
// slot may be called before resolveAll has run.
#define NUDO_CUPS_SLOT(name) decltype(&::name) name = nullptr;
    // Expands to the full set of slot declarations, one per entry of NUDO_CUPS_FUNCTIONS.
    NUDO_CUPS_FUNCTIONS(NUDO_CUPS_SLOT)
#undef NUDO_CUPS_SLOT

    void resolveAll(LoadedLibrary& library)
    {
// The name is stringized for the symbol lookup, and the slot of the same name is passed alongside
// it, so the symbol text and the member cannot drift apart.
#define NUDO_CUPS_RESOLVE(name) library.resolve(#name, name);
        NUDO_CUPS_FUNCTIONS(NUDO_CUPS_RESOLVE)
#undef NUDO_CUPS_RESOLVE
    }
};
