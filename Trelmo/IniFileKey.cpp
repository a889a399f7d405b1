/*
 * Gives a key object its class and interface ids, each parsed once on first call, and answers
 * interface checks, falling back to ComObject.
 */
#include "Trelmo/IniFileKey.h"

IniFileKey::IniFileKey() = default;

IniFileKey::~IniFileKey() = default;

QUuid IniFileKey::classId()
{
    static const QUuid id = QUuid::fromString(u"{5DF066E2-E73D-408C-B69B-67EAD6EC9483}");
    return id;
}

QUuid IniFileKey::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{AD1F8F55-67E7-41F7-A0BA-208D78394203}");
    return id;
}

bool IniFileKey::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}
