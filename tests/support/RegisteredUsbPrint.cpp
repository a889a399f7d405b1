#include "support/RegisteredUsbPrint.h"

#include "platform/com/ClassFactory.h"
#include "support/TestEnv.h"

#include <QFile>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

RegisteredUsbPrint::RegisteredUsbPrint()
{
    const QByteArray path = QFile::encodeName(testenv::binDir() + QStringLiteral("/libUsbPrint.so"));
    // Loaded once for the test program, as a program keeps a component library until it ends.
    void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("the USB printer component did not load: ") + ::dlerror());
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, "DllRegisterServer"));
    if (!registerServer || registerServer() != 0)
        throw std::runtime_error("the USB printer component did not register");
}
