// Registers (or with -u unregisters) a component library in the registry store, as an installer does.
#include "platform/com/ClassFactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: nudo-regsvr [-u] LIBRARY\n");
        return 2;
    }
    const QString library = QFileInfo(QFile::decodeName(argv[argc - 1])).absoluteFilePath();
    void* handle = ::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "nudo-regsvr: %s\n", ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entry));
    if (!fn) {
        std::fprintf(stderr, "nudo-regsvr: %s has no %s\n", argv[argc - 1], entry);
        return 1;
    }
    const int32_t rc = fn();
    if (rc != ComResult::Ok) {
        std::fprintf(stderr, "nudo-regsvr: %s failed (0x%08X)\n", entry, static_cast<unsigned>(rc));
        return 1;
    }
    return 0;
}
