#pragma once

#include "Trelmo/Property.h"
#include "platform/base/Collection.h"
#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QUuid>
#include <vector>

// A keyed collection of Property objects (keys compared without regard to case, positions from 1 in insertion
// order), filled by Refresh from the properties a QObject declares.
//
// What Refresh reads from the host's class: each declared property below QObject's own (a member named exactly
// "Properties" is left out) as a get accessor when readable and a let accessor (set for an object type) when
// writable; the help string from the class information "Help:<name>" ("display name:description:attributes");
// DESIGNABLE false as the non-browsable flag. Types: Long (int), Integer (short), Byte, Boolean, Double, Single,
// String, Date, Currency and Variant by name; an enumeration as Long with its members as "name;value"; a plain
// type given another name by the class information "Type:<name>" (a colour as OLE_COLOR) keeps that name; an
// object type (a QObject pointer or a counted component reference) is named by "Type:<name>", else by its class.
// Other types (records and the like) are left out.
class Properties : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    Properties();
    ~Properties() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Adds what the host declares. Nothing is emptied first: a name met again adds its accessor kinds to the
    // entry it has. Any failure is the library error "Properties:Enumerate method"; entries added before stay.
    void Refresh(QObject* AnyObj);
    // Under sKey, or under the property's Name when sKey is empty; a key held already raises 457.
    void Add(const PropertyPtr& objNewMember, const QString& sKey = QString());
    // By position from 1 or by key; errors are the collection's (9, 5).
    PropertyPtr Item(const Variant& vntIndexKey);
    int32_t Count() const { return items_.count(); }
    void Remove(const Variant& vntIndexKey);
    std::vector<PropertyPtr> NewEnum() const;

private:
    // Adds one entry for the property with all its accessor kinds, or adds the kinds to the entry of that name.
    void addAccessors(QObject* host, const QMetaProperty& property, int32_t invokeKinds);

    Collection<PropertyPtr> items_;
};
