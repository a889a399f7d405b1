#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

// One key of the registry store: its name, its values in the order they were first set, and its subkeys.
// Names compare without regard to case; the spelling first used is kept. Names are found through an index of
// their case-folded spellings, made on the first look-up and kept in step by the members that change the lists;
// a list changed from outside (its size no longer the index's) has its index made again at the next look-up.
struct RegistryValue {
    QString name;
    int32_t type = 0;
    QByteArray data;
};

struct RegistryNode {
    RegistryNode() = default;
    explicit RegistryNode(QString keyName) : name(std::move(keyName)) {}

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

private:
    // Case-folded name to position in values / subkeys.
    mutable QHash<QString, size_t> valueIndex_;
    mutable QHash<QString, size_t> subkeyIndex_;

    qsizetype valuePosition(const QString& folded) const;
    qsizetype subkeyPosition(const QString& folded) const;
};
