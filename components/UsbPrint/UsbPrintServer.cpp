// The USB printer component's server: the four standard entry points and its two creatable classes.
#include "components/UsbPrint/UsbChannel.h"
#include "components/UsbPrint/UsbCommand.h"

#include "platform/com/ComClassTable.h"

namespace {

const ComClassTable& creatableClasses()
{
    static const ComClassTable classes = {
        ComClassTable::creatable<UsbChannel>("UsbPrint", "UsbChannel"),
        ComClassTable::creatable<UsbCommand>("UsbPrint", "UsbCommand"),
    };
    return classes;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllGetClassObject(const QUuid* clsid, const QUuid* iid, void** out)
{
    return creatableClasses().getClassObject(clsid, iid, out);
}

__attribute__((visibility("default"))) int32_t DllCanUnloadNow()
{
    // Its objects may be held anywhere in the program; it is never unloaded while the program runs.
    return ComResult::False;
}

__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    return creatableClasses().registerAll(
        ComServer::modulePath(reinterpret_cast<const void*>(&creatableClasses)));
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    creatableClasses().unregisterAll();
    return ComResult::Ok;
}

} // extern "C"
