/*
 * Keeps a document's nodes in one keyed collection and builds their tree through Add, which makes
 * each node in the shared node pool, gives it a key and links it under a relative. ReadXML cuts
 * collapsed text at tag starts and feeds each start tag to Add as a child of the element still
 * open, so it reads the same text format that DocNode::WriteNode writes. Remove asks a node to
 * detach its subtree and then drops every key that comes back. The path separator is one value per
 * thread, shared by every document on that thread and reset by each new document. Add, Remove,
 * WriteXML and ReadXML run inside WithLibraryError, so any failure in them reaches the caller as
 * library error 101.
 */
#include "Trelmo/Doc.h"

#include "Trelmo/Attributes.h"
#include "Trelmo/CStringBuilder.h"
#include "Trelmo/ErrorHandling.h"
#include "Trelmo/NodePool.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/base/NumericText.h"
#include "platform/system/SystemLocale.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <limits>

namespace {

// One separator per thread, taken from the default on the thread's first use. Doc's constructor
// and setPathSeparator write it, and DocNode::Path reads it through currentPathSeparator.
QString& pathSeparatorSlot()
{
    thread_local QString separator = Doc::defaultPathSeparator();
    return separator;
}

constexpr char16_t kCutMark = 30;

// The segments after each tag start: a "<" outside quotes (every quote from the start of the text flips) or a
// character 30 anywhere. The text before the first cut is dropped.
std::vector<QStringView> splitAtTagStarts(const QString& text)
{
    std::vector<QStringView> segments;
    bool inQuote = false;
    qsizetype start = -1;
    // Example: <a>1<b>"x<y"</b></a> gives the segments a>1, b>"x<y", /b> and /a>. The "<" between
    // the quotes does not cut, and no segment holds the character it was cut at.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == '"') {
            inQuote = !inQuote;
        } else if (c == kCutMark || (c == '<' && !inQuote)) {
            if (start >= 0)
                segments.push_back(QStringView(text).mid(start, i - start));
            // Start points past the cut character. It stays -1 until the first cut, which is how
            // any leading text is dropped.
            start = i + 1;
        }
    }
    if (start >= 0)
        segments.push_back(QStringView(text).mid(start));
    return segments;
}

// The value of an element from the text after its start tag.
Variant readElementValue(QStringView valueText, const SystemLocale::Info& locale)
{
    // An element with nothing after its ">" gets an empty string, not a missing value.
    if (valueText.isEmpty())
        return QString(QLatin1String(""));
    if (valueText.front() == QLatin1Char('"') && valueText.back() == QLatin1Char('"')) {
        // A value text that is one lone quote passes the test above with both ends on that quote;
        // it raises InvalidProcedureCall.
        if (valueText.size() < 2)
            throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
        QString text = valueText.mid(1, valueText.size() - 2).toString();
        // This undoes elementValueText in DocNode.cpp, which writes each quote of a string as
        // {\34}. A quoted value always stays a string, so "12" between quotes reads back as the
        // text 12, not as a number.
        text.replace(QStringLiteral("{\\34}"), QStringLiteral("\""));
        return text;
    }
    // True and False match in any case. Booleans are written as True or False, so they read back
    // as booleans.
    if (valueText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (valueText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const QString text = valueText.toString();
    // The number test uses the current locale's decimal and group separators. Text that is neither
    // quoted, boolean nor numeric stays an unquoted string.
    if (NumericText::IsNumeric(text, locale.decimalSeparator, locale.groupSeparator))
        return NumericText::Val(text);
    return text;
}

} // namespace

// A document made without a pool gets a new pool; the delegating constructor takes the reference
// on it.
Doc::Doc() : Doc(new NodePool()) {}

// Takes one reference on the pool, given back in the destructor, so a pool shared with a
// SelectNodes result lives as long as either document. Every document made resets the thread's
// path separator to the default, SelectNodes results included.
Doc::Doc(NodePool* pool) : pool_(pool)
{
    pool_->AddRef();
    pathSeparatorSlot() = defaultPathSeparator();
}

Doc::~Doc()
{
    nodes_.clear();
    pool_->Release();
}

QUuid Doc::classId()
{
    static const QUuid id = QUuid::fromString(u"{84C89F96-9F1F-4BC7-A9C7-68F527D17600}");
    return id;
}

QUuid Doc::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{FB643B1F-0AE2-4218-8B48-63DD1CA6CB89}");
    return id;
}

bool Doc::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

// The key actually used is written back into key, so a caller that passes an empty key learns the
// generated one.
DocNodePtr Doc::Add(const QString& relative, enumRelationship relationship, QString& key, const QString& name,
                    const Variant& value)
{
    return addNode(relative, relationship, key, name, value);
}

// Works on a copy of the key, so a generated key is not returned here; the returned node's Key
// gives it.
DocNodePtr Doc::Add(const QString& relative, enumRelationship relationship, const QString& key, const QString& name,
                    const Variant& value)
{
    QString ownKey = key;
    return addNode(relative, relationship, ownKey, name, value);
}

DocNodePtr Doc::addNode(const QString& relative, enumRelationship relationship, QString& key, const QString& name,
                        const Variant& value)
{
    return WithLibraryError("Doc:Add Method", [&] {
        // An empty key takes the next generated key (N1, N2, ...). A generated key can equal a key
        // the caller chose, such as N3, and then fails as a duplicate.
        if (key.isEmpty())
            key = CreateKey();
        // A blank in the name raises error 102, as setName does. Inside WithLibraryError this
        // error, like every error here, reaches the caller as library error 101.
        if (name.contains(QLatin1Char(' ')))
            throw ComError::standard(102, QStringLiteral("Trelmo.DocNode"));
        if (nodes_.contains(key))
            throw ComError::standard(ErrorNumbers::DuplicateKey);
        DocNode* node = pool_->createNode();
        node->SetKey(key);
        node->name_ = name;
        node->value_ = value;
        nodes_.add(node, key);
        // Root is the collection's first node at this moment; for the first node ever added, that
        // is the node itself.
        node->SetRoot(nodes_.item(1));
        // The first node is never linked under anything. An empty relative, or any relationship
        // other than iagChild, leaves the new node at the top level.
        if (nodes_.count() > 1) {
            DocNode* relativeNode = relative.isEmpty() ? nullptr : nodes_.item(relative);
            // A node cannot hang below itself: that would make a loop that no walk up the tree leaves.
            if (relativeNode == node)
                throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
            if (relationship == iagChild && relativeNode)
                node->appendTo(relativeNode);
        }
        return DocNodePtr(node);
    });
}

DocNodePtr Doc::Item(const Variant& vntIndexKey) const
{
    return DocNodePtr(nodes_.item(vntIndexKey));
}

// Detach returns the subtree's keys with descendants first and the node's own key last. Each key
// is then dropped from the collection; the removed nodes have already lost their links and
// attributes.
void Doc::Remove(const Variant& vntIndexKey)
{
    WithLibraryError("Doc:Remove Method", [&] {
        DocNode* node = nodes_.item(vntIndexKey);
        QStringList keys;
        node->Detach(keys);
        for (const QString& key : keys)
            nodes_.remove(key);
    });
}

// A snapshot in collection order; nodes added or removed afterwards do not change it.
std::vector<DocNodePtr> Doc::NewEnum() const
{
    std::vector<DocNodePtr> all;
    all.reserve(static_cast<size_t>(nodes_.count()));
    for (const auto& entry : nodes_)
        all.emplace_back(entry.item);
    return all;
}

// Only the collection's first node and its subtree are removed. Top-level nodes added with an
// empty relative or another relationship stay.
void Doc::Clear()
{
    if (Count() > 0)
        Remove(Variant(nodes_.keyAt(1)));
}

// An empty key writes from the collection's first node. The start node's level sets the first
// indentation, so a subtree starts with as many tabs as it has ancestors.
QString Doc::WriteXML(bool indent, const QString& startNodeKey)
{
    return WithLibraryError("Doc:WriteXML Method", [&] {
        DocNode* start = startNodeKey.isEmpty() ? nodes_.item(1) : nodes_.item(startNodeKey);
        const ComPtr<CStringBuilder> builder = makeCom<CStringBuilder>();
        start->WriteNode(*builder, indent);
        return builder->ToString();
    });
}

void Doc::ReadXML(const QString& xmlText, const QString& parentKey)
{
    // Empty text adds nothing and raises nothing, even when the parent key is unknown.
    if (xmlText.isEmpty())
        return;
    WithLibraryError("Doc:ReadXML Method", [&] {
        // current is the element still open. With no parent key, the first element becomes a
        // top-level node.
        DocNode* current = parentKey.isEmpty() ? nullptr : nodes_.item(parentKey);
        QString relativeKey;
        const SystemLocale::Info locale = SystemLocale::current();
        // Whitespace between elements goes first, so a value text starts right after its ">" and
        // ends at the next tag.
        const QString text = CollapseWhitespace(xmlText);
        const std::vector<QStringView> segments = splitAtTagStarts(text);
        // This is an upper bound: end tags and segments without ">" add no node.
        nodes_.reserveKeys(nodes_.count() + qsizetype(segments.size()));
        for (const QStringView segment : segments) {
            // relativeKey changes only while an element is open. After the last open element
            // closes, it keeps that element's key.
            if (current)
                relativeKey = current->key_;
            if (segment.startsWith(QLatin1Char('/'))) {
                // Any end tag closes the open element, whatever name it carries.
                if (!current)
                    throw ComError::standard(ErrorNumbers::ObjectNotSet);
                current = current->parent_;
                continue;
            }
            // A segment with no ">", or an empty tag such as "<>" (close 0), adds nothing.
            const qsizetype close = segment.indexOf(QLatin1Char('>'));
            if (close <= 0)
                continue;
            const QStringView tag = segment.left(close);
            const qsizetype blank = tag.indexOf(QLatin1Char(' '));
            // Example: the segment a x="1">5 gives the name a, the attribute text x="1" and the
            // value 5 as a number; the later segment /a> moves current back to a's parent.
            const QString name = (blank < 0 ? tag : tag.left(blank)).toString();
            const QString attributeText = blank < 0 ? QString() : tag.mid(blank + 1).toString();
            const Variant value = readElementValue(segment.mid(close + 1), locale);
            QString key;
            // Each start tag becomes the open element's last child, under a generated key.
            const DocNodePtr node = Add(relativeKey, iagChild, key, name, value);
            node->Attributes()->ParseAttributes(attributeText);
            // The new element stays open until an end tag, so the next start tag nests under it.
            current = node.get();
        }
    });
}

// Changes the separator for every document on this thread, until the next document is constructed.
void Doc::setPathSeparator(const QString& value)
{
    pathSeparatorSlot() = value;
}

QString Doc::PathSeparator() const
{
    return pathSeparatorSlot();
}

QString Doc::currentPathSeparator()
{
    return pathSeparatorSlot();
}

// Path uses the thread's separator, which the new document has just reset to the default. The test
// is a case-sensitive substring match, so the expression b also matches a node named ab.
ComPtr<Doc> Doc::SelectNodes(const QString& expression)
{
    // The new document shares this one's node pool, so it keeps the nodes (and their trees) alive on its own.
    ComPtr<Doc> result(new Doc(pool_));
    for (const auto& entry : nodes_) {
        if (entry.item->Path().contains(expression))
            result->AddExistingNode(entry.item);
    }
    return result;
}

// The counter belongs to this document and only grows, so Remove never frees a key for reuse. At
// the int32 maximum, every further key raises Overflow.
QString Doc::CreateKey()
{
    if (keyCounter_ == std::numeric_limits<int32_t>::max())
        throw ComError::standard(ErrorNumbers::Overflow);
    ++keyCounter_;
    return QLatin1Char('N') + QString::number(keyCounter_);
}

// Adds the node under its own key without relinking or re-rooting it; the node keeps the tree of
// the document it came from.
DocNode* Doc::AddExistingNode(DocNode* node)
{
    nodes_.add(node, node->key_);
    return node;
}

// Example: <a x="1">, a line break, a tab, 5, a line break, </a> becomes <a x="1">5</a>. The blank
// inside the tag stays to part the name from the attributes; the whitespace between tags goes.
QString Doc::CollapseWhitespace(const QString& text)
{
    // Through the 8-bit code page, as the bytes of a file would be: what it cannot hold comes back as "?".
    QByteArray bytes = Cp1252::encode(text);
    bool inTag = false;
    bool inQuote = false;
    // Every quote flips inQuote, inside a tag or not. A "<" or ">" inside quotes leaves the tag
    // state as it is.
    for (char& b : bytes) {
        switch (b) {
        case '<':
            if (!inQuote)
                inTag = true;
            break;
        case '>':
            if (!inQuote)
                inTag = false;
            break;
        case '"': inQuote = !inQuote; break;
        case ' ':
        case '\r':
        case '\n':
        case '\t':
            if (!inTag && !inQuote)
                b = '\x01';
            break;
        default: break;
        }
    }
    // Character 1 is the removal mark, so any character 1 of the input goes as well.
    QString collapsed = Cp1252::decode(bytes);
    collapsed.remove(QChar(1));
    return collapsed;
}
