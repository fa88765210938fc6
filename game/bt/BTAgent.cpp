/*
 * Connects an owner to its tree: Init builds the tree through BTTreeManager, WakeUp lets updates
 * through, and contacts go on to the blackboard. A new tree starts stopped, so its updates do
 * nothing before WakeUp. Contacts are handed over whether or not the tree is running.
 */
#include "game/bt/BTAgent.h"

#include "engine/core/Log.h"
#include "game/bt/BTDebug.h"
#include "game/bt/BTTreeManager.h"

namespace BT {
namespace {

std::unique_ptr<BTTree> FromAsset(TreeInfo* treeAsset) {
    if (!treeAsset) {
        BTDebug::LogError("[BTTree] no tree asset given: the tree was not created");
        return nullptr;
    }
    return BTTreeManager::Instance().CreateTree(*treeAsset);
}

// The game's own error line (its log facade writes errors straight to the engine log).
void LogNoTree() { Engine::Log::Error("tree == null"); }

}  // namespace

// The new tree is built before the old one is destroyed, and a failed build leaves none.
void BTAgent::Init(TreeInfo* treeAsset) { tree = FromAsset(treeAsset); }

void BTAgent::WakeUp() {
    if (tree) tree->isRunning = true;
}

void BTAgent::Clear() {
    if (!tree) return;
    tree->isRunning = false;
    if (tree->Root) tree->Root->Clear();
}

void BTAgent::OnTriggerBegin(Engine::Collider2D& other) {
    if (tree)
        tree->blackboard.DoTriggerBegin(other);
    else
        LogNoTree();
}

void BTAgent::OnCollisionBegin(const Engine::Collision2D& collision) {
    if (tree)
        tree->blackboard.DoCollisionBegin(collision);
    else
        LogNoTree();
}

void AgentBase::Init(std::string_view name) { tree = BTTreeManager::Instance().CreateTree(name); }

void AgentBase::Init(TreeInfo* treeAsset) { tree = FromAsset(treeAsset); }

}  // namespace BT
