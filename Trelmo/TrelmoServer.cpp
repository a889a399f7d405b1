// The shared library's component server: the four standard entry points and the table of creatable classes.
#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"

#include "platform/com/ComClassTable.h"

namespace {

const ComClassTable& creatableClasses()
{
    static const ComClassTable classes = {
        {{Doc::classId(), QStringLiteral("Trelmo.Doc"), QStringLiteral("Trelmo.Doc")}, &ComClassTable::factoryOf<Doc>},
        {{CStringBuilder::classId(), QStringLiteral("Trelmo.CStringBuilder"), QStringLiteral("Trelmo.CStringBuilder")},
         &ComClassTable::factoryOf<CStringBuilder>},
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
