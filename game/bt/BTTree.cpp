/*
 * Finds, destroys and recycles trees that share one block with their nodes. Deleting a tree
 * destroys the nodes, then the tree's own members, and hands the raw block to its plan, which
 * keeps it for a later Take.
 */
#include "game/bt/BTTree.h"

#include <algorithm>
#include <utility>

#include "game/bt/TreePlan.h"

namespace BT {

BTNode* TreeNodeList::operator[](size_t i) const {
    if (_list) return _list[i];
    return std::launder(reinterpret_cast<BTNode*>(_block + _plan->Nodes[i].NodeOffset));
}

BTTree::~BTTree() {
    // Nodes go first and in record order, while the blackboard they may unsubscribe from is alive.
    for (size_t i = 0; i < _nodes._count; ++i)
        if (BTNode* node = _nodes[i]) std::destroy_at(node);
}

void BTTree::operator delete(BTTree* tree, std::destroying_delete_t) {
    // Moved out first, because the plan must survive the tree's destruction to take the block
    // back, and the tree may hold its last reference.
    std::shared_ptr<TreePlan> plan = std::move(tree->_plan);
    const size_t size = tree->_blockSize;
    std::destroy_at(tree);
    if (plan)
        plan->Give(tree, size);
    else
        ::operator delete(tree);
}

TreePlan::~TreePlan() { ReleaseSpares(); }

void TreePlan::ReleaseSpares() {
    for (void* block : _spare) ::operator delete(block);
    _blocks -= _spare.size();
    _spare.clear();
}

void* TreePlan::Take() {
    if (_spare.empty()) {
        // Room for every block ever made, so that giving one back never allocates.
        ++_blocks;
        if (_spare.capacity() < _blocks) _spare.reserve(std::max(_blocks, 2 * _spare.capacity()));
        return ::operator new(BlockSize);
    }
    void* block = _spare.back();
    _spare.pop_back();
    return block;
}

void TreePlan::Give(void* block, size_t size) {
    // BlockSize can grow after a plan's first tree was built; a block of the earlier size is too
    // small for later trees and is freed.
    if (size != BlockSize) {
        ::operator delete(block);
        --_blocks;
        return;
    }
    _spare.push_back(block);
}

void TreePlan::Reserve(size_t count) {
    if (_spare.size() >= count) return;
    _blocks += count - _spare.size();
    if (_spare.capacity() < _blocks) _spare.reserve(_blocks);
    while (_spare.size() < count) _spare.push_back(::operator new(BlockSize));
}

}  // namespace BT
