// The USB printer component's server: the four standard entry points and its two creatable classes.
#include "components/UsbPrint/UsbChannel.h"
#include "components/UsbPrint/UsbCommand.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"

#include <array>

namespace {

struct CreatableClass {
    ComServer::ClassInfo info;
    IClassFactory* (*makeFactory)();
};

template <class T> IClassFactory* factoryOf()
{
    return new ClassFactory<T>();
}

const std::array<CreatableClass, 2>& creatableClasses()
{
    static const std::array<CreatableClass, 2> classes = {{
        {{IUsbChannel::classId(), QStringLiteral("UsbPrint.UsbChannel"), QStringLiteral("UsbPrint.UsbChannel")},
         &factoryOf<UsbChannel>},
        {{IUsbCommand::classId(), QStringLiteral("UsbPrint.UsbCommand"), QStringLiteral("UsbPrint.UsbCommand")},
         &factoryOf<UsbCommand>},
    }};
    return classes;
}

QString thisLibrary()
{
    return ComServer::modulePath(reinterpret_cast<const void*>(&creatableClasses));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllGetClassObject(const QUuid* clsid, const QUuid* iid, void** out)
{
    if (!out || !clsid)
        return ComResult::Pointer;
    *out = nullptr;
    if (iid && !iid->isNull() && *iid != IClassFactory::interfaceId())
        return ComResult::NoInterface;
    for (const CreatableClass& c : creatableClasses()) {
        if (c.info.classId == *clsid) {
            IClassFactory* factory = c.makeFactory();
            factory->AddRef();
            *out = factory;
            return ComResult::Ok;
        }
    }
    return ComResult::ClassNotAvailable;
}

__attribute__((visibility("default"))) int32_t DllCanUnloadNow()
{
    // Its objects may be held anywhere in the program; it is never unloaded while the program runs.
    return ComResult::False;
}

__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    const QString path = thisLibrary();
    if (path.isEmpty())
        return ComResult::SelfRegClass;
    for (const CreatableClass& c : creatableClasses())
        if (const int32_t rc = ComServer::registerClass(c.info, path); rc != ComResult::Ok)
            return rc;
    return ComResult::Ok;
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    for (const CreatableClass& c : creatableClasses())
        ComServer::unregisterClass(c.info);
    return ComResult::Ok;
}

} // extern "C"
