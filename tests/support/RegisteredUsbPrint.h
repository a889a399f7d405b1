#pragma once

// Registers the USB printer component (libUsbPrint.so from the build's program folder) in the registry store in
// use, as the installer registers it; make it after the private store (FakeSysfs, RegisteredLibrary).
class RegisteredUsbPrint {
public:
    RegisteredUsbPrint();
};
