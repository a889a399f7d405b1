#pragma once

#include "platform/ComObject.h"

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

    // Creates an object by class identifier ("{...}") or program identifier: looks the class up in the registry
    // store, loads the library it names and asks its class object for an instance. Raises error 429 when the
    // class is not registered or cannot be created.
    static ComPtr<ComObject> createObject(const QString& classIdOrProgramId);

    // The file of the loaded library that holds address (the path a library registers itself under).
    static QString modulePath(const void* address);
};
