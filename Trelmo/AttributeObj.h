#pragma once

#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>

// One name and value pair of a node's attribute list. Any name is accepted; the value is kept as stored.
class AttributeObj : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(Variant Value READ Value WRITE setValue)

public:
    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    void setName(const QString& value) { name_ = value; }
    QString Name() const { return name_; }
    void setValue(const Variant& value) { value_ = value; }
    Variant Value() const { return value_; }

private:
    friend class Attributes;
    AttributeObj() = default;

    // Name, "=" and the value as the start tag carries it.
    QString GetText(QChar decimalSeparator) const;
    // Name and value from one attribute of a start tag; a value text of one quote alone raises error 5.
    void ParseText(const QString& text);

    QString name_;
    Variant value_ = Variant::missing();
};
