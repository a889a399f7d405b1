#pragma once

#include "Trelmo/AttributeObj.h"
#include "platform/base/Collection.h"
#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <vector>

using AttributeObjPtr = ComPtr<AttributeObj>;

// A node's attribute list: pairs in the order they were added, found by position (from 1) only; names may repeat.
// The list belongs to its node; when the node is removed from its document the list is emptied and let go.
class Attributes : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Appends a pair; an omitted value is the missing marker.
    AttributeObjPtr Add(const QString& name = QString(), const Variant& value = Variant::missing());
    // Errors are the collection's: 9 for a position out of range, 5 for a text.
    AttributeObjPtr Item(const Variant& vntIndexKey);
    int32_t Count() const { return items_.count(); }
    void Remove(const Variant& vntIndexKey);
    std::vector<AttributeObjPtr> NewEnum() const;
    void Clear();

private:
    friend class Doc;
    friend class DocNode;
    Attributes() = default;

    void ClearAttributes() { Clear(); }
    // The pairs as a start tag carries them, joined by one blank.
    QString GetAttributeText(QChar decimalSeparator) const;
    // Replaces the list with the pairs of a start tag's attribute text.
    void ParseAttributes(const QString& text);

    Collection<AttributeObjPtr> items_;
};
