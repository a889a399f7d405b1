#pragma once

#include "platform/base/Collection.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <cstdint>
#include <memory>

// The categories a property may be filed under; only stored and returned.
enum EnumPropertyCategory : int32_t { MISC_PROPERTYCATEGORY = 0 };

// The types to choose between for a property; only stored and returned, shared by whoever sets it.
using PropertyCollectionType = std::shared_ptr<Collection<QVariant>>;

// One property of a host object: its member name, display texts, type name, writability, visibility and the
// choices of an enumeration, and its value read and written on the host by name. The host is not kept alive:
// once it is gone, Value and HostObj raise the library error instead of reaching it.
class Property : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString FriendlyName READ FriendlyName WRITE setFriendlyName)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString TypeName READ TypeName WRITE setTypeName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool NonBrowsable READ NonBrowsable WRITE setNonBrowsable)
    Q_PROPERTY(QString AttributeString READ AttributeString WRITE setAttributeString)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(int Category READ Category WRITE setCategory)

public:
    // Accessor kinds, as flags: read, write by value (let), write of an object reference (set).
    static constexpr int32_t GetAccessor = 2;
    static constexpr int32_t LetAccessor = 4;
    static constexpr int32_t SetAccessor = 8;

    Property();
    ~Property() override;

    static QUuid classId();
    static QUuid interfaceId();
    static QUuid eventInterfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    QString Name() const { return name_; }
    void setFriendlyName(const QString& v) { friendlyName_ = v; }
    QString FriendlyName() const { return friendlyName_; }
    void setDescription(const QString& v) { description_ = v; }
    QString Description() const { return description_; }
    void setTypeName(const QString& v) { typeName_ = v; }
    QString TypeName() const { return typeName_; }
    void setReadOnly(bool v) { readOnly_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void setNonBrowsable(bool v) { nonBrowsable_ = v; }
    bool NonBrowsable() const { return nonBrowsable_; }
    void setAttributeString(const QString& v) { attributeString_ = v; }
    QString AttributeString() const { return attributeString_; }
    void setCategory(int32_t v) { category_ = v; }
    int32_t Category() const { return category_; }

    // The host's property of this Name. Errors of the call itself (no such member, a value the property cannot
    // take) reach the caller unchanged; a host that is gone raises the library error.
    QVariant Value() const;
    // Converted by TypeName first: Long and OLE_COLOR to a 32-bit integer, String, Boolean and Double to theirs.
    void setValue(const QVariant& value);

    // "name;value" for each member of an enumeration type, in declaration order.
    Collection<QString>& EnumeratedOptions() { return enumeratedOptions_; }
    void setCollectionType(PropertyCollectionType v) { collectionType_ = std::move(v); }
    PropertyCollectionType CollectionType() const { return collectionType_; }
    // The host, not owned: null when none was given; the library error when it has gone since.
    QObject* HostObj() const;

    // Used by Properties while it reflects over a host.
    void SetName(const QString& name) { name_ = name; }
    // ReadOnly follows: true exactly when neither LetAccessor nor SetAccessor is among the kinds.
    void SetInvokeKinds(int32_t kinds);
    int32_t GetInvokeKinds() const { return invokeKinds_; }
    void SetHostObj(QObject* host);

signals:
    // Fired if the Property is changed; nothing in the library raises it.
    void IsChanged();

private:
    QObject* liveHost(const char* source) const;

    bool readOnly_ = false;
    QString name_;
    QString typeName_;
    int32_t category_ = MISC_PROPERTYCATEGORY;
    PropertyCollectionType collectionType_;
    int32_t invokeKinds_ = 0;
    Collection<QString> enumeratedOptions_;
    QPointer<QObject> host_;
    bool hostGiven_ = false;
    QString friendlyName_;
    QString description_;
    bool nonBrowsable_ = false;
    QString attributeString_;
};

using PropertyPtr = ComPtr<Property>;
