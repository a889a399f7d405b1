/*
 * Implements a node's tree links and walks: appendTo links a new node as its parent's last child,
 * WriteNode writes a subtree in the text Doc::ReadXML reads back, SelectSingleNode searches by
 * name, and Detach unlinks a subtree for Doc::Remove. Parent, first child, last child and both
 * sibling links are kept together, so each walk here is a loop over those links rather than a
 * recursion. Reference counts go to the node pool, not to the node.
 */
#include "Trelmo/DocNode.h"

#include "Trelmo/Attributes.h"
#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "Trelmo/NodePool.h"
#include "platform/base/ComError.h"
#include "platform/system/SystemLocale.h"

#include <QStringList>
#include <algorithm>

namespace {
// Example: the string a"b is written as a{\34}b between quotes, and a boolean as True or False.
// Any other value is written by toText with the locale's decimal separator.
QString elementValueText(const Variant& value, QChar decimalSeparator)
{
    if (value.isString()) {
        QString text = value.stringValue();
        text.replace(QLatin1Char('"'), QStringLiteral("{\\34}"));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    if (value.isBoolean())
        return value.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toText(decimalSeparator);
}
} // namespace

DocNode::~DocNode() = default;

QUuid DocNode::classId()
{
    static const QUuid id = QUuid::fromString(u"{BDD6FE98-5FED-480B-BE71-797613D85610}");
    return id;
}

QUuid DocNode::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{86A1EA5D-7EC8-4A43-895E-3FBFB01FB8EA}");
    return id;
}

bool DocNode::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

// Counts on the pool, so holding any node keeps every node of the pool alive; the number returned
// is the pool's count.
uint32_t DocNode::AddRef()
{
    return pool_->AddRef();
}

uint32_t DocNode::Release()
{
    return pool_->Release();
}

// Counts along the sibling chain from the first child; a leaf gives 0.
int32_t DocNode::Children() const
{
    int32_t count = 0;
    for (const DocNode* c = child_; c; c = c->nextSibling_)
        ++count;
    return count;
}

DocNodePtr DocNode::LastSibling() const
{
    const DocNode* node = this;
    while (node->nextSibling_)
        node = node->nextSibling_;
    return DocNodePtr(const_cast<DocNode*>(node));
}

DocNodePtr DocNode::FirstSibling() const
{
    // A top-level node raises ObjectNotSet with the source Trelmo, outside any library error
    // wrapper.
    if (!parent_)
        throw ComError::standard(ErrorNumbers::ObjectNotSet, QStringLiteral("Trelmo"));
    return DocNodePtr(parent_->child_);
}

void DocNode::setName(const QString& value)
{
    if (value.contains(QLatin1Char(' ')))
        throw ComError::standard(102, QStringLiteral("Trelmo.DocNode"));
    name_ = value;
}

AttributesPtr DocNode::Attributes()
{
    if (!attributes_)
        attributes_ = AttributesPtr(new ::Attributes());
    return attributes_;
}

// Example: c under b under a gives a, b and c joined by the separator, which is read anew at each
// call.
QString DocNode::Path() const
{
    QStringList names;
    for (const DocNode* node = this; node; node = node->parent_)
        names.append(node->name_);
    std::reverse(names.begin(), names.end());
    return names.join(Doc::currentPathSeparator());
}

// A top-level node is at level 0.
int32_t DocNode::Level() const
{
    int32_t level = 0;
    for (const DocNode* node = parent_; node; node = node->parent_)
        ++level;
    return level;
}

// Gives the same text as Doc::WriteXML started at this node, indented from this node's own level;
// the result replaces xmlText.
void DocNode::WriteXMLNode(QString& xmlText, bool indent)
{
    const ComPtr<CStringBuilder> builder = makeCom<CStringBuilder>();
    WriteNode(*builder, indent);
    xmlText = builder->ToString();
}

DocNodePtr DocNode::SelectSingleNode(const QString& name, bool inclSubNodes)
{
    auto matches = [&name](const DocNode* node) { return node->name_.compare(name, Qt::CaseInsensitive) == 0; };
    if (matches(this))
        return DocNodePtr(this);
    // Depth first in document order, a node before its children, without the call stack.
    const DocNode* node = child_;
    // Without inclSubNodes the walk never goes below this node's children, so the climb below
    // stops at once at this node.
    while (node) {
        if (matches(node))
            return DocNodePtr(const_cast<DocNode*>(node));
        if (inclSubNodes && node->child_) {
            node = node->child_;
            continue;
        }
        // Climbs until it reaches a node with a next sibling, or this node again, which ends the
        // search.
        while (node != this && !node->nextSibling_)
            node = node->parent_;
        node = node == this ? nullptr : node->nextSibling_;
    }
    return nullptr;
}

// Only the first key sticks; later calls leave it unchanged.
void DocNode::SetKey(const QString& key)
{
    if (key_.isEmpty())
        key_ = key;
}

// Example: for a parent with children B and C, appending D links C's next sibling to D and D's
// previous sibling to C, then makes D the last child. The node's own sibling links must be empty,
// as they are for a new node.
void DocNode::appendTo(DocNode* parent)
{
    parent_ = parent;
    if (!parent->child_) {
        parent->child_ = this;
    } else {
        DocNode* last = parent->lastChild_;
        previousSibling_ = last;
        last->nextSibling_ = this;
    }
    parent->lastChild_ = this;
}

void DocNode::WriteNode(CStringBuilder& builder, bool indent) const
{
    const QChar decimalSeparator = SystemLocale::decimalSeparator();
    auto tabs = [indent](int32_t level) { return indent ? QString(level, QLatin1Char('\t')) : QString(); };
    auto writeStart = [&](const DocNode* node, int32_t level) {
        const QString t = tabs(level);
        builder.Append(t).Append(QStringLiteral("<")).Append(node->name_);
        if (node->attributes_ && node->attributes_->Count() > 0)
            builder.Append(QStringLiteral(" ")).Append(node->attributes_->GetAttributeText(decimalSeparator));
        builder.Append(QStringLiteral(">\n"));
        // A value is written only for a leaf with a value set, on its own line at the tag's
        // indentation; a node with children writes no value.
        if (!node->child_ && !node->value_.isMissing())
            builder.Append(t).Append(elementValueText(node->value_, decimalSeparator)).Append(QStringLiteral("\n"));
    };
    auto writeEnd = [&](const DocNode* node, int32_t level) {
        builder.Append(tabs(level)).Append(QStringLiteral("</")).Append(node->name_).Append(QStringLiteral(">\n"));
    };

    // The level counts ancestors in the whole tree, also when only a subtree is written.
    int32_t level = Level();
    const DocNode* node = this;
    for (;;) {
        // Example with indent, from a top node a whose leaf child b holds the string x: <a>, then
        // a tab and <b>, a tab and "x", a tab and </b>, then </a>, each on its own line.
        writeStart(node, level);
        if (node->child_) {
            node = node->child_;
            ++level;
            continue;
        }
        writeEnd(node, level);
        // Closes each node whose subtree is done, climbing until a node with a next sibling or
        // this node.
        while (node != this && !node->nextSibling_) {
            node = node->parent_;
            --level;
            writeEnd(node, level);
        }
        if (node == this)
            break;
        node = node->nextSibling_;
    }
}

// Splices the node out of its sibling chain and its parent's first and last child, and empties its
// attribute list. Its own links stay, so Detach can still climb through parent_ afterwards.
void DocNode::unlinkFromNeighbours()
{
    if (previousSibling_)
        previousSibling_->nextSibling_ = nextSibling_;
    if (nextSibling_)
        nextSibling_->previousSibling_ = previousSibling_;
    if (parent_) {
        if (parent_->child_ == this)
            parent_->child_ = nextSibling_;
        if (parent_->lastChild_ == this)
            parent_->lastChild_ = previousSibling_;
    }
    if (attributes_)
        attributes_->ClearAttributes();
}

// Leaves the node with no links and no attribute object, so Attributes makes a fresh one.
void DocNode::dropLinksAndAttributes()
{
    root_ = parent_ = child_ = nextSibling_ = previousSibling_ = lastChild_ = nullptr;
    attributes_.reset();
}

void DocNode::Detach(QStringList& keys)
{
    unlinkFromNeighbours();
    // Walks down through the first remaining child each time: unlinking a child makes its next sibling the
    // parent's first child, so the children go in order and each subtree before its node.
    DocNode* node = this;
    // Example: A with children B (which holds D) and C gives the keys D, B, C, A.
    for (;;) {
        if (DocNode* first = node->child_) {
            first->unlinkFromNeighbours();
            node = first;
            continue;
        }
        // The parent is read before the links are dropped, because the climb needs it.
        DocNode* up = node->parent_;
        node->dropLinksAndAttributes();
        keys.append(node->key_);
        if (node == this)
            break;
        node = up;
    }
}
