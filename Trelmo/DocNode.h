#pragma once

#include "Trelmo/Attributes.h"
#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

class CStringBuilder;
class DocNode;
class NodePool;

using DocNodePtr = ComPtr<DocNode>;
using AttributesPtr = ComPtr<Attributes>;

// One node of a document: a key fixed when it is added, a name without blanks, one value kept as stored, an
// attribute list, and the links that make the tree (parent, first child, siblings). Only Doc::Add makes nodes.
// References to a node count for its document's whole node pool (see NodePool).
class DocNode : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(DocNodePtr Root READ Root)
    Q_PROPERTY(DocNodePtr Parent READ Parent)
    Q_PROPERTY(DocNodePtr Child READ Child)
    Q_PROPERTY(int Children READ Children)
    Q_PROPERTY(DocNodePtr PreviousSibling READ PreviousSibling)
    Q_PROPERTY(DocNodePtr NextSibling READ NextSibling)
    Q_PROPERTY(DocNodePtr LastSibling READ LastSibling)
    Q_PROPERTY(DocNodePtr FirstSibling READ FirstSibling)
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(Variant Value READ Value WRITE setValue)
    Q_PROPERTY(AttributesPtr Attributes READ Attributes)

public:
    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // The document's first node when this one was added.
    DocNodePtr Root() const { return DocNodePtr(root_); }
    DocNodePtr Parent() const { return DocNodePtr(parent_); }
    DocNodePtr Child() const { return DocNodePtr(child_); }
    int32_t Children() const;
    DocNodePtr PreviousSibling() const { return DocNodePtr(previousSibling_); }
    DocNodePtr NextSibling() const { return DocNodePtr(nextSibling_); }
    // The last node along NextSibling from this one; the node itself when it has no next sibling.
    DocNodePtr LastSibling() const;
    // The parent's first child; error 91 for a node without a parent.
    DocNodePtr FirstSibling() const;
    QString Key() const { return key_; }
    // A name holding a blank raises error 102 and the name stays.
    void setName(const QString& value);
    QString Name() const { return name_; }
    void setValue(const Variant& value) { value_ = value; }
    Variant Value() const { return value_; }
    // Created empty at the first call, and anew after the node was removed from its document.
    AttributesPtr Attributes();
    // The names from the top ancestor down to this node, joined by the current path separator.
    QString Path() const;
    int32_t Level() const;
    void WriteXMLNode(QString& xmlText, bool indent = false);
    // The first node named `name` (ignoring case): this node, then its children in order, or with inclSubNodes
    // its whole subtree depth first.
    DocNodePtr SelectSingleNode(const QString& name, bool inclSubNodes = false);

private:
    friend class Doc;
    friend class NodePool;
    explicit DocNode(NodePool* pool) : pool_(pool) {}
    ~DocNode() override;

    void SetRoot(DocNode* node) { root_ = node; }
    void SetParent(DocNode* node) { parent_ = node; }
    void SetChild(DocNode* node) { child_ = node; }
    void SetPreviousSibling(DocNode* node) { previousSibling_ = node; }
    void SetNextSibling(DocNode* node) { nextSibling_ = node; }
    void SetKey(const QString& key);
    // Makes this node its relative's last child.
    void appendTo(DocNode* parent);
    // Appends the text of this node's subtree.
    void WriteNode(CStringBuilder& builder, bool indent) const;
    // Unlinks the subtree and appends its keys, descendants before their node; keys stay whole, whatever they hold.
    void Detach(QStringList& keys);
    void unlinkFromNeighbours();
    void dropLinksAndAttributes();

    NodePool* pool_;
    QString key_;
    DocNode* root_ = nullptr;
    DocNode* parent_ = nullptr;
    DocNode* child_ = nullptr;
    DocNode* nextSibling_ = nullptr;
    DocNode* previousSibling_ = nullptr;
    // The last child, kept beside the sibling chain so that appending a child does not walk the chain.
    DocNode* lastChild_ = nullptr;
    QString name_;
    Variant value_ = Variant::missing();
    AttributesPtr attributes_;
};
