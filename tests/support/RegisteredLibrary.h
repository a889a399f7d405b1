#pragma once

#include "support/FakeSysfs.h"

// A private registry store (with its own sysfs and /dev roots) in which the shared library's classes are
// registered, as the installer registers them for the programs.
class RegisteredLibrary : public FakeSysfs {
public:
    RegisteredLibrary();
};
