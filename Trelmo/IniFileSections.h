#pragma once

#include "Trelmo/IniFileSection.h"
#include "platform/base/Collection.h"
#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <vector>

// The sections of an ini file, in the order they were added, under their names compared without regard to case.
// A name keeps the spelling it was first added with.
class IniFileSections : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    IniFileSections();
    ~IniFileSections() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // The section of that name, added empty at the end when it is new.
    IniFileSectionPtr Add(const QString& strSectionName);
    // Null when no section has that name.
    IniFileSectionPtr Item(const QString& strSectionName);
    int32_t Count() const { return items_.count(); }
    // Errors are the collection's: 5 for a missing name, 9 for a position out of range.
    void Remove(const Variant& vntIndexKey);
    std::vector<IniFileSectionPtr> NewEnum() const;

    bool Exists(const QString& name) const { return items_.contains(name); }

private:
    Collection<IniFileSectionPtr> items_;
};

using IniFileSectionsPtr = ComPtr<IniFileSections>;
