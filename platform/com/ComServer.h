#pragma once

#include "platform/com/ComObject.h"

#include <QString>
#include <QUuid>
#include <cstdint>

// Registration and creation of component classes through the registry store, as the component model does it:
// HKEY_CLASSES_ROOT\CLSID\{id}\InprocServer32 names the library, HKEY_CLASSES_ROOT\<program id>\CLSID the class.
class ComServer {
public:
    struct ClassInfo {
        QUuid classId;
        QString programId; // "Trelmo.Doc"; empty for a class that callers do not create by name
        QString description;
    };

    // Writes the class's entries naming libraryPath; answers a component result code.
    static int32_t registerClass(const ClassInfo& info, const QString& libraryPath);
    static int32_t unregisterClass(const ClassInfo& info);

    // Writes HKEY_CLASSES_ROOT\TypeLib\{id}\<version> naming the library and, below it, the locale's entry with its
    // path, as a type library is registered.
    static int32_t registerTypeLibrary(const QUuid& libraryId, const QString& version, int32_t locale,
                                       const QString& name, const QString& libraryPath);
    static int32_t unregisterTypeLibrary(const QUuid& libraryId);

    // Creates an object by class identifier ("{...}") or program identifier: looks the class up in the registry
    // store, loads the library it names and asks its class object for an instance. Raises error 429 when the
    // class is not registered or cannot be created.
    static ComPtr<ComObject> createObject(const QString& classIdOrProgramId);

    // Loads a component library and runs its DllRegisterServer (or DllUnregisterServer), as an installer does;
    // answers a component result code, with the reason in error when it is not Ok.
    static int32_t registerServer(const QString& libraryPath, bool unregister, QString* error = nullptr);

    // The key below HKEY_CLASSES_ROOT that names the library of a class: "CLSID\{id}\InprocServer32".
    static QString serverKey(const QUuid& classId);

    // The file of the loaded library that holds address (the path a library registers itself under).
    static QString modulePath(const void* address);
};
