// The shared library's component server: the four standard entry points and the table of creatable classes.
#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "Trelmo/FontFunctions.h"
#include "Trelmo/Fontobj.h"
#include "Trelmo/HTMLHelp.h"
#include "Trelmo/IStatusCallBack.h"
#include "Trelmo/Inifile.h"
#include "Trelmo/Properties.h"
#include "Trelmo/Property.h"
#include "Trelmo/Timer.h"
#include "Trelmo/TimerEvent.h"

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

// A class created by callers as "Trelmo." and its name.
template <class T> CreatableClass creatable(const char* name)
{
    const QString programId = QStringLiteral("Trelmo.") + QLatin1String(name);
    return {{T::classId(), programId, programId}, &factoryOf<T>};
}

const std::array<CreatableClass, 11>& creatableClasses()
{
    static const std::array<CreatableClass, 11> classes = {{
        creatable<Doc>("Doc"),
        creatable<CStringBuilder>("CStringBuilder"),
        creatable<Properties>("Properties"),
        creatable<Property>("Property"),
        creatable<Fontobj>("Fontobj"),
        creatable<TimerEvent>("TimerEvent"),
        creatable<Timer>("Timer"),
        creatable<Inifile>("Inifile"),
        creatable<IStatusCallBack>("IStatusCallBack"),
        creatable<FontFunctions>("FontFunctions"),
        creatable<HTMLHelp>("HTMLHelp"),
    }};
    return classes;
}

// The library's type library: name, version and locale as the callers that bind early know them.
const QUuid kTypeLibraryId(QStringLiteral("{A1479582-840D-454E-AFA1-1F294A73E063}"));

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
    // Objects of this library may be alive anywhere in the program; it is never unloaded while the program runs.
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
    return ComServer::registerTypeLibrary(kTypeLibraryId, QStringLiteral("1.0"), 0x409, QStringLiteral("Trelmo"), path);
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    for (const CreatableClass& c : creatableClasses())
        ComServer::unregisterClass(c.info);
    return ComServer::unregisterTypeLibrary(kTypeLibraryId);
}

} // extern "C"
