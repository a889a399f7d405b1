/*
 * Backs a component library's entry points with its class list. getClassObject finds the entry by
 * class identifier and makes a new factory for the caller. registerAll writes each class's keys
 * and stops at the first failure. unregisterAll removes every class without checking results.
 */
#include "platform/com/ComClassTable.h"

int32_t ComClassTable::getClassObject(const QUuid* clsid, const QUuid* iid, void** out) const
{
    if (!out || !clsid)
        return ComResult::Pointer;
    *out = nullptr;
    // A null or absent interface identifier counts as a request for IClassFactory.
    if (iid && !iid->isNull() && *iid != IClassFactory::interfaceId())
        return ComResult::NoInterface;
    for (const Entry& e : entries_) {
        if (e.info.classId == *clsid) {
            IClassFactory* factory = e.makeFactory();
            factory->AddRef();
            *out = factory;
            return ComResult::Ok;
        }
    }
    return ComResult::ClassNotAvailable;
}

int32_t ComClassTable::registerAll(const QString& libraryPath) const
{
    if (libraryPath.isEmpty())
        return ComResult::SelfRegClass;
    for (const Entry& e : entries_)
        if (const int32_t rc = ComServer::registerClass(e.info, libraryPath); rc != ComResult::Ok)
            return rc;
    return ComResult::Ok;
}

void ComClassTable::unregisterAll() const
{
    for (const Entry& e : entries_)
        ComServer::unregisterClass(e.info);
}
