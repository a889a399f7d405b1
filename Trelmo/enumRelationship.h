#pragma once

#include <QUuid>
#include <cstdint>

// How Doc::Add links a new node to its relative. Any other value (2 is the default) leaves the node unlinked.
enum enumRelationship : int32_t {
    iagChild = 4,
};

inline QUuid enumRelationshipId()
{
    return QUuid::fromString(u"{44FC5F07-D0A1-4191-A0FF-DE818870316C}");
}
