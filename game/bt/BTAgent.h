#pragma once
// Owns one tree and drives it; embedded in whatever runs it (the enemy creature). Without a tree
// (never initialised, or its asset had content errors) the agent does nothing on FrameUpdate,
// WakeUp and Clear, and logs "tree == null" on every contact event.

#include <memory>
#include <string_view>

#include "game/bt/BTTree.h"

namespace BT {

class TreeInfo;

class BTAgent {
public:
    virtual ~BTAgent() = default;

    // Builds the agent's own tree from the asset; a null asset or a content error leaves no tree.
    virtual void Init(TreeInfo* treeAsset);
    void WakeUp();
    void FrameUpdate() {
        if (tree) tree->FrameUpdate();
    }
    // Stops the tree and aborts it: running actions exit, composites forget their active child.
    void Clear();
    void OnTriggerBegin(Engine::Collider2D& other);
    void OnCollisionBegin(const Engine::Collision2D& collision);

    std::unique_ptr<BTTree> tree;
};

// The same for a driver that owns and steps a tree by itself (a test scene's agent); its owner
// calls OnPhysicsStep on every physics step and OnDestroyed when it goes away.
class AgentBase {
public:
    virtual ~AgentBase() = default;

    void Init(std::string_view name);
    void Init(TreeInfo* treeAsset);
    void WakeUp() {
        if (tree) tree->isRunning = true;
    }
    virtual void OnPhysicsStep() {
        if (tree) tree->FrameUpdate();
    }
    virtual void OnDestroyed() {
        if (tree && tree->Root) tree->Root->Clear();
    }

    std::unique_ptr<BTTree> tree;
};

}  // namespace BT
