/*
 * Declares ZipLibrary as a set of function pointers, one for each name in NUDO_ZIP_FUNCTIONS,
 * filled from the shared library at run time. The package reader reaches libzip only through these
 * pointers, so the list must name every libzip function it calls. Adding a name to the list gives
 * that function both a slot and a resolve step.
 */
#pragma once

#include "platform/base/LoadedLibrary.h"

#include <QString>
#include <memory>
#include <zip.h>

// The functions the package reader uses from the zip library.
#define NUDO_ZIP_FUNCTIONS(F)                                                                                          \
    F(zip_compression_method_supported)                                                                                \
    F(zip_discard)                                                                                                     \
    F(zip_error_code_zip)                                                                                              \
    F(zip_error_fini)                                                                                                  \
    F(zip_error_init)                                                                                                  \
    F(zip_fclose)                                                                                                      \
    F(zip_file_get_error)                                                                                              \
    F(zip_file_get_external_attributes)                                                                                \
    F(zip_fopen_index)                                                                                                 \
    F(zip_fread)                                                                                                       \
    F(zip_get_error)                                                                                                   \
    F(zip_get_name)                                                                                                    \
    F(zip_get_num_entries)                                                                                             \
    F(zip_open)                                                                                                        \
    F(zip_open_from_source)                                                                                            \
    F(zip_source_buffer_create)                                                                                        \
    F(zip_source_free)                                                                                                 \
    F(zip_stat_index)                                                                                                  \
    F(zip_stat_init)

// The zip library, loaded when a firmware package is first unpacked instead of at every program start: it brings
// the compression and encryption libraries it was built with.
class ZipLibrary : public LoadedFunctions<ZipLibrary> {
public:
    static constexpr const char* SystemFile = "libzip.so.4";

// Each slot has the exact pointer type of the function as declared in zip.h, so calls through it
// are type-checked. A slot stays null until it is resolved.
#define NUDO_ZIP_SLOT(name) decltype(&::name) name = nullptr;
    NUDO_ZIP_FUNCTIONS(NUDO_ZIP_SLOT)
#undef NUDO_ZIP_SLOT

    void resolveAll(LoadedLibrary& library)
    {
// Resolves each listed name into its slot through the given library, looking it up by the macro
// argument turned into a string.
#define NUDO_ZIP_RESOLVE(name) library.resolve(#name, name);
        NUDO_ZIP_FUNCTIONS(NUDO_ZIP_RESOLVE)
#undef NUDO_ZIP_RESOLVE
    }
};
