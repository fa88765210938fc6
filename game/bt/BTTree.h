#pragma once
// One running tree: its nodes, its root, its blackboard and a running flag. Built by
// BTTreeManager; owned by one agent and never shared or cloned. The tree does not move once built
// (nodes point at its blackboard). A tree built from an asset lives in one heap block together
// with all its nodes and child lists (TreePlan.h); deleting it runs every node's destructor and
// hands the block back to the spares of its asset.

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>

#include "game/bt/BTNode.h"
#include "game/bt/blackboard/Blackboard.h"

namespace BT {

struct TreePlan;

// The nodes of a tree, in record order. Found through the plan of the tree's block (where each
// node sits), so the block keeps no list of them.
class TreeNodeList {
public:
    class Iterator {
    public:
        BTNode* operator*() const { return (*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        friend class TreeNodeList;
        Iterator(const TreeNodeList* list, size_t index) : _list(list), _index(index) {}
        const TreeNodeList* _list;
        size_t _index;
    };

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    BTNode* operator[](size_t i) const;
    BTNode* at(size_t i) const {
        if (i >= _count) throw std::out_of_range("tree node index");
        return (*this)[i];
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _count}; }

private:
    friend class BTTree;
    friend class BTTreeManager;
    // While a tree is being assembled: a list of its nodes, null where a record made none.
    BTNode* const* _list = nullptr;
    // Once it is complete: the block and its plan.
    std::byte* _block = nullptr;
    const TreePlan* _plan = nullptr;
    size_t _count = 0;
};

class BTTree {
public:
    BTTree() = default;
    BTTree(const BTTree&) = delete;
    BTTree& operator=(const BTTree&) = delete;
    ~BTTree();

    // A tree may share its block with its nodes: deleting it destroys the nodes, then returns the
    // block to its asset's spares.
    static void operator delete(BTTree* tree, std::destroying_delete_t);
    // Only for a construction that throws.
    static void operator delete(void* storage) { ::operator delete(storage); }

    BTNode* Root = nullptr;
    // Only a running tree is updated.
    bool isRunning = false;
    Blackboard blackboard;

    // One update: when running and the root is activated, evaluate the root and, if it says yes,
    // tick it. The result is not used: a finished tree starts again from its root next time.
    void FrameUpdate() {
        if (isRunning && Root && Root->IsActivated() && Root->DoEvaluate()) Root->Tick();
    }
    void Clear() {
        if (Root) Root->Clear();
    }
    void Init() { isRunning = false; }
    void ActivateBlackboard() {
        if (Root) Root->Activate(blackboard);
    }
    void Reset() { Clear(); }
    void OnTriggerBegin(Engine::Collider2D& other) { blackboard.DoTriggerBegin(other); }
    void OnCollisionBegin(const Engine::Collision2D& collision) { blackboard.DoCollisionBegin(collision); }

    // Every node made from the asset, in record order (records that are not reachable from the
    // root included: they belong to no running path but live as long as the tree).
    const TreeNodeList& Nodes() const { return _nodes; }

private:
    friend class BTTreeManager;
    TreeNodeList _nodes;
    // The plan of the block this tree heads and the block's size; null for a tree allocated on its own.
    std::shared_ptr<TreePlan> _plan;
    uint32_t _blockSize = 0;
};

}  // namespace BT
