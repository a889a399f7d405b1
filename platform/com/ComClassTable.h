#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The creatable classes of one component library and the work behind its standard entry points
// (DllGetClassObject, DllRegisterServer, DllUnregisterServer), so each library only lists its classes.
class ComClassTable {
public:
    struct Entry {
        ComServer::ClassInfo info;
        IClassFactory* (*makeFactory)();
    };

    template <class T> static IClassFactory* factoryOf() { return new ClassFactory<T>(); }
    // The class T::classId() that callers create as "<library>.<name>", its description the same.
    template <class T> static Entry creatable(const char* library, const char* name)
    {
        const QString programId = QLatin1String(library) + QLatin1Char('.') + QLatin1String(name);
        return {{T::classId(), programId, programId}, &factoryOf<T>};
    }

    ComClassTable(std::initializer_list<Entry> entries) : entries_(entries) {}

    // The class object of clsid, with one reference for the caller.
    int32_t getClassObject(const QUuid* clsid, const QUuid* iid, void** out) const;
    // Registers every class as served by libraryPath (empty: the library could not tell its own path).
    int32_t registerAll(const QString& libraryPath) const;
    void unregisterAll() const;

private:
    std::vector<Entry> entries_;
};
