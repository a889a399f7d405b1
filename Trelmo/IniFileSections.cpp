/*
 * Keeps an ini file's sections in a Collection by name; Add and Item check Exists first, so
 * neither raises for a missing name.
 */
#include "Trelmo/IniFileSections.h"

IniFileSections::IniFileSections() = default;

IniFileSections::~IniFileSections() = default;

QUuid IniFileSections::classId()
{
    static const QUuid id = QUuid::fromString(u"{6FD4D937-1BA2-41A5-AEE4-E268724298EE}");
    return id;
}

QUuid IniFileSections::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{EBF75313-EB51-47BA-ABFD-9E39130D6856}");
    return id;
}

bool IniFileSections::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

IniFileSectionPtr IniFileSections::Add(const QString& strSectionName)
{
    // An existing section comes back untouched, keys included, so Add serves as find-or-create.
    if (Exists(strSectionName))
        return items_.item(strSectionName);
    auto section = makeCom<IniFileSection>();
    section->setSectionName(strSectionName);
    items_.add(section, strSectionName);
    return section;
}

IniFileSectionPtr IniFileSections::Item(const QString& strSectionName)
{
    if (!Exists(strSectionName))
        return nullptr;
    return items_.item(strSectionName);
}

void IniFileSections::Remove(const Variant& vntIndexKey)
{
    // Accepts a name or a position from 1; Inifile::WriteSection passes a name here to drop a
    // section before adding it again.
    items_.remove(vntIndexKey);
}

std::vector<IniFileSectionPtr> IniFileSections::NewEnum() const
{
    return items_.items();
}
