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
class CupsLibrary {
public:
    // The library of the system, loaded on the first call; nullptr when it cannot be (loadError() says why).
    static const CupsLibrary* get();
    static QString loadError();
    // A library by file name, with every function above; nullptr and the reason in error otherwise.
    static std::unique_ptr<CupsLibrary> load(const char* fileName, QString* error);

#define NUDO_CUPS_SLOT(name) decltype(&::name) name = nullptr;
    NUDO_CUPS_FUNCTIONS(NUDO_CUPS_SLOT)
#undef NUDO_CUPS_SLOT

private:
    explicit CupsLibrary(const char* fileName) : library_(fileName) {}
    LoadedLibrary library_;
};
