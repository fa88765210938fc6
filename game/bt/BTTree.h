#pragma once
// One running tree: its nodes, its root, its blackboard and a running flag. Built by
// BTTreeManager; owned by one agent and never shared, cloned or pooled. The tree does not move
// once built (nodes point at its blackboard).

#include <memory>
#include <vector>

#include "game/bt/BTNode.h"
#include "game/bt/blackboard/Blackboard.h"

namespace BT {

class BTTree {
public:
    BTTree() = default;
    BTTree(const BTTree&) = delete;
    BTTree& operator=(const BTTree&) = delete;

    BTNode* Root = nullptr;
    Blackboard blackboard;
    // Only a running tree is updated.
    bool isRunning = false;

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
    const std::vector<std::unique_ptr<BTNode>>& Nodes() const { return _nodes; }

private:
    friend class BTTreeManager;
    std::vector<std::unique_ptr<BTNode>> _nodes;
};

}  // namespace BT
