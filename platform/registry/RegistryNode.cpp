/*
 * Finds a key's values and subkeys by case-folded name. Every look-up goes through position(),
 * which rebuilds the name-to-position hash whenever its size differs from its list's. Appending
 * members (subkey, setValue) record the new position at once, so the index stays in step without a
 * rebuild. Removing members erase from the vector and clear the index, because every later
 * position shifts. The const finders reuse the non-const code through const_cast, which is why the
 * indexes are mutable.
 */
#include "platform/registry/RegistryNode.h"

namespace {
// The position of a folded name in list, through index; the index is made again when it is out of step.
template <class List, class Name>
qsizetype position(const List& list, QHash<QString, size_t>& index, const QString& folded, Name nameOf)
{
    // An empty index beside an empty list counts as in step; after a removal clears the index the
    // sizes differ, unless the list became empty, and the index is built again here.
    if (size_t(index.size()) != list.size()) {
        index.clear();
        index.reserve(qsizetype(list.size()));
        // The first of two spellings that fold alike wins, as a search from the front finds it.
        for (size_t i = list.size(); i-- > 0;)
            index.insert(nameOf(list[i]).toCaseFolded(), i);
    }
    const auto it = index.constFind(folded);
    // -1 means not found; callers test for a negative position before indexing the vector.
    return it == index.cend() ? -1 : qsizetype(*it);
}
} // namespace

qsizetype RegistryNode::valuePosition(const QString& folded) const
{
    return position(values, valueIndex_, folded, [](const RegistryValue& v) -> const QString& { return v.name; });
}

qsizetype RegistryNode::subkeyPosition(const QString& folded) const
{
    return position(subkeys, subkeyIndex_, folded, [](const RegistryNode& k) -> const QString& { return k.name; });
}

RegistryNode* RegistryNode::findSubkey(const QString& n)
{
    const qsizetype at = subkeyPosition(n.toCaseFolded());
    return at < 0 ? nullptr : &subkeys[size_t(at)];
}

const RegistryNode* RegistryNode::findSubkey(const QString& n) const
{
    return const_cast<RegistryNode*>(this)->findSubkey(n);
}

RegistryNode& RegistryNode::subkey(const QString& n)
{
    const QString folded = n.toCaseFolded();
    if (const qsizetype at = subkeyPosition(folded); at >= 0)
        return subkeys[size_t(at)];
    // The new key keeps n's spelling and the index gets the folded one at the last position; the
    // append may move the vector, so pointers and references handed out earlier may no longer be
    // valid.
    subkeys.emplace_back(n);
    subkeyIndex_.insert(folded, subkeys.size() - 1);
    return subkeys.back();
}

RegistryValue* RegistryNode::findValue(const QString& n)
{
    const qsizetype at = valuePosition(n.toCaseFolded());
    return at < 0 ? nullptr : &values[size_t(at)];
}

const RegistryValue* RegistryNode::findValue(const QString& n) const
{
    return const_cast<RegistryNode*>(this)->findValue(n);
}

void RegistryNode::setValue(const QString& n, int32_t type, const QByteArray& data)
{
    const QString folded = n.toCaseFolded();
    // An existing value keeps its first spelling and its place in the order, and only type and
    // data change: setting "Foo" and then "FOO" leaves one value named "Foo".
    if (const qsizetype at = valuePosition(folded); at >= 0) {
        RegistryValue& v = values[size_t(at)];
        v.type = type;
        v.data = data;
        return;
    }
    values.push_back(RegistryValue{n, type, data});
    valueIndex_.insert(folded, values.size() - 1);
}

bool RegistryNode::removeValue(const QString& n)
{
    const qsizetype at = valuePosition(n.toCaseFolded());
    if (at < 0)
        return false;
    values.erase(values.begin() + at);
    // The positions after it moved: made again at the next look-up.
    valueIndex_.clear();
    return true;
}

bool RegistryNode::removeSubkey(const QString& n)
{
    const qsizetype at = subkeyPosition(n.toCaseFolded());
    if (at < 0)
        return false;
    // Erasing the subkey drops its whole subtree with it.
    subkeys.erase(subkeys.begin() + at);
    subkeyIndex_.clear();
    return true;
}
