/*
 * Holds a named section whose key collection is created on first use; both accessors run inside
 * WithLibraryError so failures carry this class's property source.
 */
#include "Trelmo/IniFileSection.h"

#include "Trelmo/ErrorHandling.h"

IniFileSection::IniFileSection() = default;

IniFileSection::~IniFileSection() = default;

QUuid IniFileSection::classId()
{
    static const QUuid id = QUuid::fromString(u"{D34F0D23-F8AC-4FF7-9E5D-83A4B67EEAB7}");
    return id;
}

QUuid IniFileSection::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{F83370A4-902F-46D1-87B1-B4CE06CA9D03}");
    return id;
}

bool IniFileSection::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

IniFileKeysPtr IniFileSection::Keys()
{
    return WithLibraryError("IniFileSection:Keys Property Get", [&] {
        // This also makes a new empty collection after setKeys was given null.
        if (!keys_)
            keys_ = makeCom<IniFileKeys>();
        return keys_;
    });
}

void IniFileSection::setKeys(const IniFileKeysPtr& keys)
{
    WithLibraryError("IniFileSection:Keys Property Set", [&] { keys_ = keys; });
}
