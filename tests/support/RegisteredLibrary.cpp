/*
 * Registers the shared library's classes once the FakeSysfs base has set up the private store; a
 * nonzero result throws.
 */
#include "support/RegisteredLibrary.h"

#include <cstdint>
#include <stdexcept>

extern "C" int32_t DllRegisterServer();

RegisteredLibrary::RegisteredLibrary()
{
    if (DllRegisterServer() != 0)
        throw std::runtime_error("the shared library did not register");
}
