#pragma once

#include <cstdint>
#include <vector>

class DocNode;

// The owner of every node that one document makes, shared with the documents selected from it. Links between
// nodes are plain pointers; the pool is what is counted: each document and each reference a caller holds to any
// of its nodes keeps all of them alive, so a node fetched from a released document still reaches its whole tree.
// When the last reference goes the nodes are freed one after another, never through each other, so trees of any
// depth are given back without deep recursion. A removed node stays until its pool goes.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    uint32_t AddRef() { return ++refs_; }
    uint32_t Release();

    DocNode* createNode();

private:
    ~NodePool();

    std::vector<DocNode*> nodes_;
    uint32_t refs_ = 0;
};
