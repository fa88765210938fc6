#pragma once
// Where every part of a tree built from one prepared asset lives in the tree's single heap block,
// and the spare blocks of that size. Made once per asset loaded by path (per creation for a tree
// made in code); shared by the asset and by every tree built from it, so a block can go back to
// its spares after the asset itself was unloaded.
//
// A block holds, in order: the BTTree; its blackboard's key list and entries (the asset's variables
// and room for a few more that nodes and owners write); then per node record the node, followed (when it has
// children) by its child pointers and, for a parallel, its child flags. What one update touches (a node, its
// children, its flags) is therefore adjacent, and what only creation reads (types, field values) stays here,
// outside the block.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FieldValue.h"

namespace Engine {
class TypeInfo;
}  // namespace Engine

namespace BT {

struct TreePlan {
    struct Node {
        const Engine::TypeInfo* Type = nullptr;
        uint32_t Offset = 0;       // of the node
        uint32_t NodeOffset = 0;   // of its BTNode part (learnt when the first tree is built)
        uint32_t KidsOffset = 0;   // of its child pointers, when ChildCount > 0
        uint32_t FlagsOffset = 0;  // of its child flags; 0 when it takes none
        uint32_t ChildCount = 0;
        int32_t Parent = -1;        // record index of the parent; -1 for none
        uint32_t SlotInParent = 0;  // its place among the parent's children
        uint32_t FirstField = 0;    // into Fields
        uint32_t FieldCount = 0;
    };
    // A designer value to write into a fresh node; both point into the asset's records.
    struct Field {
        const Engine::FieldInfo* Info = nullptr;
        const Engine::Value* Value = nullptr;
    };

    TreePlan() = default;
    TreePlan(const TreePlan&) = delete;
    TreePlan& operator=(const TreePlan&) = delete;
    ~TreePlan();

    // A spare block, or a new one.
    void* Take();
    // Keeps the block of a tree that went away for the next tree (a block of another size than
    // the plan's, made before the plan grew, is freed).
    void Give(void* block, size_t size);
    // Makes spare blocks until `count` are at hand.
    void Reserve(size_t count);
    // Frees the spare blocks.
    void ReleaseSpares();
    size_t SpareCount() const { return _spare.size(); }

    std::vector<Node> Nodes;
    std::vector<Field> Fields;
    std::vector<int32_t> VariableKeys;  // per variable record of the asset
    uint32_t SlotsOffset = 0;           // the blackboard's key list
    uint32_t SlotCount = 0;
    uint32_t RoomOffset = 0;  // the blackboard's entries
    uint32_t RoomBytes = 0;
    // Room for the blackboard's contact-event handlers, after everything else; 0 for none. Given
    // once the first tree of the asset showed that its nodes subscribe when activated.
    uint32_t TriggerHandlersOffset = 0;
    uint32_t CollisionHandlersOffset = 0;
    size_t BlockSize = 0;
    int32_t RootIndex = -1;

private:
    std::vector<void*> _spare;
    size_t _blocks = 0;  // made by this plan and not freed
};

}  // namespace BT
