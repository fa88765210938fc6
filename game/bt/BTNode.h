#pragma once
// Base of every behaviour-tree node. A tree update has two phases, always in this order:
//   1. evaluation: DoEvaluate runs top-down along the path of nodes that are to run, deciding
//      whether each may run now and letting composites choose and preempt children;
//   2. tick: Tick runs top-down along the chosen path and returns a result.
// Nodes are owned by their tree (BTTree); child lists hold plain pointers that never outlive it.
// Parents always ask a child through Evaluate(), which answers false for a node that was never
// activated.

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/bt/BTResult.h"

namespace BT {

class Blackboard;

class BTNode : public Engine::Object {
public:
    ~BTNode() override = default;

    // Absent (nullptr) while no child was ever added; otherwise the children in order of addition.
    const std::vector<BTNode*>* children() const { return _children ? &*_children : nullptr; }
    size_t ChildCount() const { return _children ? _children->size() : 0; }
    bool IsActivated() const { return _activated; }
    Blackboard* GetBlackboard() const { return _blackboard; }

    // A hook run once, during activation, before the children are activated.
    virtual void Init() {}
    // Once per tree, on the root: stores the blackboard, runs Init, activates every child in order.
    // Does nothing on a node that is already activated.
    virtual void Activate(Blackboard& blackboard);
    virtual bool DoEvaluate() { return true; }
    virtual BTResult Tick() { return BTResult::Running; }
    // Aborts the subtree and returns it to its idle state. The base clears every child in order.
    virtual void Clear();
    // Creates the child list on first use; a null node is not appended.
    virtual void AddChild(BTNode* aNode);
    // Removes the first occurrence of the node.
    virtual void RemoveChild(BTNode* aNode);

    bool Evaluate() { return _activated && DoEvaluate(); }

protected:
    BTNode() = default;

    // Reserved at assembly time; evaluation and ticking only read it.
    std::optional<std::vector<BTNode*>> _children;
    Blackboard* _blackboard = nullptr;
    bool _activated = false;
};

}  // namespace BT
