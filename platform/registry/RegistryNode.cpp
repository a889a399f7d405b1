#include "platform/registry/RegistryNode.h"

#include <algorithm>

namespace {
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

RegistryNode* RegistryNode::findSubkey(const QString& n)
{
    auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const RegistryNode& k) { return sameName(k.name, n); });
    return it == subkeys.end() ? nullptr : &*it;
}

const RegistryNode* RegistryNode::findSubkey(const QString& n) const
{
    return const_cast<RegistryNode*>(this)->findSubkey(n);
}

RegistryNode& RegistryNode::subkey(const QString& n)
{
    if (RegistryNode* k = findSubkey(n))
        return *k;
    subkeys.push_back(RegistryNode{n, {}, {}});
    return subkeys.back();
}

RegistryValue* RegistryNode::findValue(const QString& n)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return sameName(v.name, n); });
    return it == values.end() ? nullptr : &*it;
}

const RegistryValue* RegistryNode::findValue(const QString& n) const
{
    return const_cast<RegistryNode*>(this)->findValue(n);
}

void RegistryNode::setValue(const QString& n, int32_t type, const QByteArray& data)
{
    if (RegistryValue* v = findValue(n)) {
        v->type = type;
        v->data = data;
    } else {
        values.push_back(RegistryValue{n, type, data});
    }
}

bool RegistryNode::removeValue(const QString& n)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return sameName(v.name, n); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

bool RegistryNode::removeSubkey(const QString& n)
{
    auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const RegistryNode& k) { return sameName(k.name, n); });
    if (it == subkeys.end())
        return false;
    subkeys.erase(it);
    return true;
}
