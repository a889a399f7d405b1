#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One key of the registry store: its name, its values in the order they were first set, and its subkeys.
// Names compare without regard to case; the spelling first used is kept.
struct RegistryValue {
    QString name;
    int32_t type = 0;
    QByteArray data;
};

struct RegistryNode {
    QString name;
    std::vector<RegistryValue> values;
    std::vector<RegistryNode> subkeys;

    RegistryNode* findSubkey(const QString& n);
    const RegistryNode* findSubkey(const QString& n) const;
    RegistryNode& subkey(const QString& n); // finds or adds
    RegistryValue* findValue(const QString& n);
    const RegistryValue* findValue(const QString& n) const;
    void setValue(const QString& n, int32_t type, const QByteArray& data);
    bool removeValue(const QString& n);
    bool removeSubkey(const QString& n);
};
