#pragma once

#include "platform/registry/RegistryNode.h"

// A read-only key tree that the registry store shows at a fixed place, made afresh from another source each time
// it is read (the USB-serial adapters the system sees, for example).
class RegistryOverlay {
public:
    virtual ~RegistryOverlay() = default;
    // The tree below the mount point: the node's own name is ignored.
    virtual RegistryNode snapshot() const = 0;
};
