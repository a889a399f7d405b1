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

#include "platform/com/ComClassTable.h"

namespace {

// A class created by callers as "Trelmo." and its name.
template <class T> ComClassTable::Entry creatable(const char* name)
{
    const QString programId = QStringLiteral("Trelmo.") + QLatin1String(name);
    return {{T::classId(), programId, programId}, &ComClassTable::factoryOf<T>};
}

const ComClassTable& creatableClasses()
{
    static const ComClassTable classes = {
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
    };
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
    return creatableClasses().getClassObject(clsid, iid, out);
}

__attribute__((visibility("default"))) int32_t DllCanUnloadNow()
{
    // Objects of this library may be alive anywhere in the program; it is never unloaded while the program runs.
    return ComResult::False;
}

__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    const QString path = thisLibrary();
    if (const int32_t rc = creatableClasses().registerAll(path); rc != ComResult::Ok)
        return rc;
    return ComServer::registerTypeLibrary(kTypeLibraryId, QStringLiteral("1.0"), 0x409, QStringLiteral("Trelmo"), path);
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    creatableClasses().unregisterAll();
    return ComServer::unregisterTypeLibrary(kTypeLibraryId);
}

} // extern "C"
