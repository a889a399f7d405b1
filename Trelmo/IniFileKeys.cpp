/*
 * Keeps a section's keys in a Collection indexed by name, so that adding a name already held
 * updates its value instead of making a second entry.
 */
#include "Trelmo/IniFileKeys.h"

#include "platform/base/ComError.h"

IniFileKeys::IniFileKeys() = default;

IniFileKeys::~IniFileKeys() = default;

QUuid IniFileKeys::classId()
{
    static const QUuid id = QUuid::fromString(u"{2D1C7E5A-5AD9-42CA-A463-9553E0F398F6}");
    return id;
}

QUuid IniFileKeys::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{E2594679-A7EA-4CF4-B51F-2DCF647E524C}");
    return id;
}

bool IniFileKeys::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

IniFileKeyPtr IniFileKeys::Add(const QString& sKeyName, const QString& sKeyValue)
{
    // Updating the held key in place keeps its position and first spelling: Add("Port","1") then
    // Add("PORT","2") leaves one key named Port with value 2.
    if (Exists(sKeyName)) {
        IniFileKeyPtr key = items_.item(sKeyName);
        key->setKeyValue(sKeyValue);
        return key;
    }
    auto key = makeCom<IniFileKey>();
    key->setKeyValue(sKeyValue);
    key->setKeyName(sKeyName);
    items_.add(key, sKeyName);
    return key;
}

IniFileKeyPtr IniFileKeys::Item(const Variant& vntIndexKey)
{
    // A name nobody holds gives null here without reaching the collection, so only positions can
    // raise.
    if (vntIndexKey.isString() && !Exists(vntIndexKey.stringValue()))
        return nullptr;
    try {
        return items_.item(vntIndexKey);
    } catch (const ComError& e) {
        // Keeps the collection's error number and description but reports this method as the
        // source.
        throw ComError(e.number(), QStringLiteral("Key:Item (Get)"), e.description());
    }
}

void IniFileKeys::Remove(const Variant& vntIndexKey)
{
    items_.remove(vntIndexKey);
}

std::vector<IniFileKeyPtr> IniFileKeys::NewEnum() const
{
    return items_.items();
}
