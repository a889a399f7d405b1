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

const ComClassTable& creatableClasses()
{
    static const ComClassTable classes = {
        ComClassTable::creatable<Doc>("Trelmo", "Doc"),
        ComClassTable::creatable<CStringBuilder>("Trelmo", "CStringBuilder"),
        ComClassTable::creatable<Properties>("Trelmo", "Properties"),
        ComClassTable::creatable<Property>("Trelmo", "Property"),
        ComClassTable::creatable<Fontobj>("Trelmo", "Fontobj"),
        ComClassTable::creatable<TimerEvent>("Trelmo", "TimerEvent"),
        ComClassTable::creatable<Timer>("Trelmo", "Timer"),
        ComClassTable::creatable<Inifile>("Trelmo", "Inifile"),
        ComClassTable::creatable<IStatusCallBack>("Trelmo", "IStatusCallBack"),
        ComClassTable::creatable<FontFunctions>("Trelmo", "FontFunctions"),
        ComClassTable::creatable<HTMLHelp>("Trelmo", "HTMLHelp"),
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
