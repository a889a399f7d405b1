#pragma once

#include "Trelmo/IniFileKey.h"
#include "platform/base/Collection.h"
#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <vector>

// The keys of one section, in the order they were added, under their names compared without regard to case.
// A name keeps the spelling it was first added with.
class IniFileKeys : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    IniFileKeys();
    ~IniFileKeys() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // The key of that name with its value set to sKeyValue, added at the end when it is new.
    IniFileKeyPtr Add(const QString& sKeyName, const QString& sKeyValue);
    // By name (no key of that name gives null) or by position from 1 (out of range raises 9, source
    // "Key:Item (Get)").
    IniFileKeyPtr Item(const Variant& vntIndexKey);
    int32_t Count() const { return items_.count(); }
    // Errors are the collection's: 5 for a missing name, 9 for a position out of range.
    void Remove(const Variant& vntIndexKey);
    std::vector<IniFileKeyPtr> NewEnum() const;

    bool Exists(const QString& name) const { return items_.contains(name); }

private:
    Collection<IniFileKeyPtr> items_;
};

using IniFileKeysPtr = ComPtr<IniFileKeys>;
