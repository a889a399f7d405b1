/*
 * A reference-counted owner that deletes all its nodes, one by one, when released to zero.
 */
#include "Trelmo/NodePool.h"

#include "Trelmo/DocNode.h"

uint32_t NodePool::Release()
{
    // The count starts at 0, so a creator must call AddRef before the first Release.
    const uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

DocNode* NodePool::createNode()
{
    auto* node = new DocNode(this);
    try {
        nodes_.push_back(node);
    } catch (...) {
        delete node;
        throw;
    }
    return node;
}

NodePool::~NodePool()
{
    for (DocNode* node : nodes_)
        delete node;
}
