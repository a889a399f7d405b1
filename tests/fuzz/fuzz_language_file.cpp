// The language-file loader on arbitrary bytes: the file may be refused with its error; once loaded, choosing a
// language and looking texts up never crash, hang or touch memory they do not own.
#include "modeltool/common/CInfo.h"
#include "platform/base/ComError.h"
#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int32_t DllRegisterServer();

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The loader creates its document through the registry store, as the tools do: a private one.
    static QTemporaryDir store;
    Registry::setRoot(store.path());
    if (!store.isValid() || DllRegisterServer() != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInfo info;
    try {
        if (!info.MakeDocFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
            return 0;
    } catch (const ComError&) {
        return 0;
    }
    for (const char* language : {"English", "German"}) {
        info.ChangeLanguage(QString::fromLatin1(language));
        for (int32_t id : {1000, 1001, 2500, 5000, 18750}) {
            try {
                info.GetLanguage(id);
            } catch (const ComError&) {
            }
        }
    }
    return 0;
}
