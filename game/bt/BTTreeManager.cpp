/*
 * Builds trees from assets: it lays out one block per asset, then places the tree, its blackboard
 * entries, nodes and child lists in it. An asset with a path is checked in full the first time;
 * success stores its plan for quicker builds, and failure is remembered so that later requests
 * stop early. An asset without a path is checked on every call. Build serves both cases and tells
 * them apart by whether it was given a report. The checked build must come first, because it fills
 * in the node offsets and handler room that later builds read.
 */
#include "game/bt/BTTreeManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Resources.h"
#include "game/bt/BTConst.h"
#include "game/bt/BTDebug.h"
#include "game/bt/TreePlan.h"
#include "game/bt/blackboard/BlackboardVariables.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/composites/Parallel.h"
#include "game/bt/serialization/DeserializeTool.h"

namespace BT {

namespace {

// A node that is its own ancestor would make activation, evaluation and ticking recurse forever.
bool HasParentLoop(const std::vector<TreeNodeInfo>& nodelist, LoadReport& report) {
    // Of records with the same id, emplace keeps the first, and MakePlan resolves parents the same
    // way.
    std::unordered_map<uint32_t, uint32_t> parentOf;
    parentOf.reserve(nodelist.size());
    for (const TreeNodeInfo& record : nodelist) parentOf.emplace(record.mID, record.mParentID);
    for (const TreeNodeInfo& record : nodelist) {
        uint32_t id = record.mParentID;
        for (size_t steps = 0; id != 0; ++steps) {
            // The step limit ends a walk that enters a loop further up and never returns to its
            // start. With three records where 1 has parent 2, 2 has parent 3 and 3 has parent 2,
            // the walk from 1 stops at step 4.
            if (id == record.mID || steps > nodelist.size()) {
                report.Error("node " + std::to_string(record.mID) +
                             ": its parent chain loops back to itself");
                return true;
            }
            auto it = parentOf.find(id);
            // A parent id that no record has ends the walk; Build reports it later.
            id = it == parentOf.end() ? 0 : it->second;
        }
    }
    return false;
}

// Rounds up to the next multiple of align: 20 becomes 32 for an alignment of 16, and 32 stays 32.
size_t AlignUp(size_t offset, size_t align) { return (offset + align - 1) / align * align; }

// Lays out a prepared asset's tree. Records whose class cannot be built get no room: the checked
// creation reports them and makes no tree.
std::shared_ptr<TreePlan> MakePlan(const TreeInfo& treeAsset) {
    auto plan = std::make_shared<TreePlan>();
    const std::vector<TreeNodeInfo>& records = treeAsset.NodeList;
    // Parsed once and read by index in later builds. A name that does not parse is reported by the
    // checked build, which then makes no tree.
    plan->VariableKeys.assign(treeAsset.Variables.size(), 0);
    for (size_t i = 0; i < treeAsset.Variables.size(); ++i)
        ParseVariableKey(treeAsset.Variables[i].mName, plan->VariableKeys[i]);

    std::unordered_map<uint32_t, int32_t> indexOf;
    indexOf.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) indexOf.emplace(records[i].mID, static_cast<int32_t>(i));
    // One entry per record, so a record and its plan node share an index even when the record gets
    // no room.
    plan->Nodes.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        TreePlan::Node& node = plan->Nodes[i];
        if (records[i].mParentID == 0) continue;
        auto it = indexOf.find(records[i].mParentID);
        if (it == indexOf.end()) continue;
        node.Parent = it->second;
        // The running count hands out the slots: three children of one parent get 0, 1 and 2 in
        // record order, and the count ends at 3.
        node.SlotInParent = plan->Nodes[static_cast<size_t>(node.Parent)].ChildCount++;
    }
    if (auto root = indexOf.find(BTConst::RootNodeID); root != indexOf.end()) plan->RootIndex = root->second;

    static const Engine::TypeInfo* const kNodeBase = Engine::TypeRegistry::Find<BTNode>();
    static const Engine::TypeInfo* const kParallel = Engine::TypeRegistry::Find<ParallelBase>();
    // Offsets count from the start of the block, where the tree itself sits, so Build can read 0
    // as "no such area" for flags and handlers.
    size_t offset = AlignUp(sizeof(BTTree), alignof(std::max_align_t));
    // The blackboard next, as every update reads it: the variables' entries, measured by storing
    // them once, and room for the few keys that nodes and owners add while the tree runs.
    constexpr uint32_t kSpareKeys = 4;
    constexpr size_t kSpareBytes = 128;
    {
        Blackboard probe;
        for (size_t i = 0; i < treeAsset.Variables.size(); ++i)
            StoreVariable(probe, plan->VariableKeys[i], treeAsset.Variables[i]);
        // Six stored entries, for example, give the tree ten slots.
        plan->SlotCount = static_cast<uint32_t>(probe.Count()) + kSpareKeys;
        plan->SlotsOffset = static_cast<uint32_t>(offset);
        offset += plan->SlotCount * sizeof(Blackboard::Slot);
        offset = AlignUp(offset, alignof(std::max_align_t));
        plan->RoomOffset = static_cast<uint32_t>(offset);
        plan->RoomBytes =
            static_cast<uint32_t>(AlignUp(probe.EntryBytes() + kSpareBytes, alignof(std::max_align_t)));
        offset += plan->RoomBytes;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        TreePlan::Node& node = plan->Nodes[i];
        const Engine::TypeInfo* type = records[i].mNodeType;
        // Blocks come from plain operator new, which promises no more than this alignment. A class
        // that needs more is left without a Type, and the checked build reports it.
        if (type && kNodeBase && type->IsSubclassOf(*kNodeBase) && type->Construct &&
            type->Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            node.Type = type;
            offset = AlignUp(offset, type->Align);
            node.Offset = static_cast<uint32_t>(offset);
            offset += type->Size;
            node.FirstField = static_cast<uint32_t>(plan->Fields.size());
            for (const VariableInfo& v : records[i].NodeFields) {
                if (!v.HasValue()) continue;  // keeps the node's own default
                const Engine::FieldInfo* field = type->FindField(v.mName);
                // The plan keeps the address of the value, not a copy, so the asset's values must
                // stay in place while the plan is in use.
                if (field && field->Set) plan->Fields.push_back({field, &v.mValue()});
            }
            node.FieldCount = static_cast<uint32_t>(plan->Fields.size()) - node.FirstField;
        }
        if (node.ChildCount == 0) continue;
        // The list's count, then one pointer per child.
        offset = AlignUp(offset, alignof(std::uintptr_t)) + sizeof(ChildList::Head);
        // Points past the Head, as Borrow expects, since it writes the count just in front of the
        // first pointer. With 8-byte pointers and an offset of 100, the Head starts at 104 and the
        // pointers at 112.
        node.KidsOffset = static_cast<uint32_t>(offset);
        offset += node.ChildCount * sizeof(std::uintptr_t);
        // Flags are single bytes and need no padding after the pointers. Nodes of other classes
        // are handed null flags.
        if (node.Type && kParallel && node.Type->IsSubclassOf(*kParallel)) {
            node.FlagsOffset = static_cast<uint32_t>(offset);
            offset += node.ChildCount;
        }
    }
    plan->BlockSize = AlignUp(offset, alignof(std::max_align_t));
    return plan;
}

template <class T>
T* At(void* block, uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<std::byte*>(block) + offset);
}

}  // namespace

BTTreeManager& BTTreeManager::Instance() {
    static BTTreeManager instance;
    return instance;
}

void BTTreeManager::Initialize() { GlobalBlackboard::Initialize(); }

std::unique_ptr<BTTree> BTTreeManager::CreateTree(TreeInfo& treeAsset) {
    TreeInfo::Prototype& proto = treeAsset.Prepared();
    // An asset without a path is never marked Ready or Failed, so each call deserializes and lays
    // it out again.
    const bool byPath = !treeAsset.ResourcePath().empty();
    if (byPath) {
        if (proto.State == TreeInfo::Prototype::EState::Ready) return Build(treeAsset, proto.Plan, nullptr);
        if (proto.State == TreeInfo::Prototype::EState::Failed) {
            // Its content errors were logged when it was first prepared.
            BTDebug::LogError("[BTTree] " + treeAsset.Where() + ": the tree was not created");
            return nullptr;
        }
    }
    const std::string where = treeAsset.Where();
    std::unique_ptr<BTTree> tree;
    std::shared_ptr<TreePlan> plan;
    if (BTLoader::DeserializeTreeInfo(treeAsset)) {
        plan = MakePlan(treeAsset);
        LoadReport report(where);
        tree = Build(treeAsset, plan, &report);
    }
    // Covers a failed deserialization as well as a failed build. For an asset with a path the
    // failure sticks, and later calls end at the check above.
    if (!tree) {
        BTDebug::LogError("[BTTree] " + where + ": the tree was not created");
        if (byPath) proto.State = TreeInfo::Prototype::EState::Failed;
        return nullptr;
    }
    if (byPath) {
        // Stored only after a checked build succeeded, so a plan in the Ready state has its node
        // offsets filled in.
        proto.Plan = std::move(plan);
        proto.State = TreeInfo::Prototype::EState::Ready;
    }
    BTDEBUG_LOG("[BTTree] " + where + ": created " + std::to_string(tree->Nodes().size()) + " nodes");
    return tree;
}

// Fills one block in a fixed order: tree, blackboard, nodes with their fields, child lists, root,
// activation. With a report it checks the records and collects errors; without one it follows the
// plan alone. An early return destroys the unfinished tree together with the nodes made so far.
std::unique_ptr<BTTree> BTTreeManager::Build(const TreeInfo& treeAsset, const std::shared_ptr<TreePlan>& plan,
                                             LoadReport* report) {
    const std::vector<TreeNodeInfo>& records = treeAsset.NodeList;
    // A checked build lists the nodes it made, as some records may make none; it outlives the tree.
    std::vector<BTNode*> made;
    void* block = plan->Take();
    std::unique_ptr<BTTree> tree(std::construct_at(static_cast<BTTree*>(block)));
    // Plan and size are set before anything can fail, so that destroying the tree on an early
    // return hands the block back to the plan.
    tree->_plan = plan;
    tree->_blockSize = static_cast<uint32_t>(plan->BlockSize);
    // Still 0 during a checked build, which learns only at its end whether the tree's nodes
    // subscribe.
    if (plan->TriggerHandlersOffset != 0)
        tree->blackboard.OnTriggerBegin.Lend(At<std::byte>(block, plan->TriggerHandlersOffset));
    if (plan->CollisionHandlersOffset != 0)
        tree->blackboard.OnCollisionBegin.Lend(At<std::byte>(block, plan->CollisionHandlersOffset));
    // Comes before the first variable is stored, so that the entries can use the room measured for
    // them.
    tree->blackboard.UseStorage(At<Blackboard::Slot>(block, plan->SlotsOffset), plan->SlotCount,
                                At<std::byte>(block, plan->RoomOffset), plan->RoomBytes);
    TreeNodeList& list = tree->_nodes;
    if (report) {
        // Starts out all null, and the tree's destructor skips null entries, so records that made
        // no node do no harm on an early return.
        made.assign(records.size(), nullptr);
        list._list = made.data();
        list._count = records.size();
    } else {
        // Made in record order, all of them: the count covers those made so far.
        list._block = static_cast<std::byte*>(block);
        list._plan = plan.get();
    }
    const auto nodeAt = [&](size_t i) { return report ? made[i] : list[i]; };

    if (report) {
        if (!SetInitBlackboard(tree->blackboard, treeAsset, *report)) return nullptr;
    } else {
        for (size_t i = 0; i < treeAsset.Variables.size(); ++i)
            StoreVariable(tree->blackboard, plan->VariableKeys[i], treeAsset.Variables[i]);
    }

    for (size_t i = 0; i < records.size(); ++i) {
        TreePlan::Node& p = plan->Nodes[i];
        // A faulty record is skipped instead of ending the build, so one load also reports the
        // errors of the records after it.
        if (report && !DeserializeTool::NodeClass(records[i], *report)) continue;
        if (!p.Type) {
            if (report)
                report->Error("node " + std::to_string(records[i].mID) +
                              ": the class needs a wider alignment than a tree gives");
            continue;
        }
        auto* node = static_cast<BTNode*>(p.Type->Construct(At<std::byte>(block, p.Offset)));
        if (report) {
            made[i] = node;
            // Measured from the BTNode pointer, not copied from Offset, because a base may sit at
            // another address than the whole object. TreeNodeList adds it to the block to find the
            // node again.
            p.NodeOffset =
                static_cast<uint32_t>(reinterpret_cast<std::byte*>(node) - static_cast<std::byte*>(block));
            DeserializeTool::WriteFields(records[i], *node, *report);
        } else {
            // Counted right after construction, so that the tree's destructor covers this node
            // even if a field setter throws.
            ++list._count;
            for (uint32_t f = 0; f < p.FieldCount; ++f) {
                const TreePlan::Field& field = plan->Fields[p.FirstField + f];
                field.Info->Set(*node, *field.Value);
            }
        }
    }
    // Past this point every record has a node, so no null goes into a child list. Parent loops are
    // looked for only when there are no other errors.
    if (report && (report->Errors() != 0 || HasParentLoop(records, *report))) return nullptr;

    // Children in record order, each parent's list in its own slots of the block.
    for (size_t i = 0; i < records.size(); ++i) {
        const TreePlan::Node& p = plan->Nodes[i];
        if (p.Parent < 0) {
            if (report && records[i].mParentID != 0)
                report->Error("node " + std::to_string(records[i].mID) + ": parent " +
                              std::to_string(records[i].mParentID) + " is not in the tree");
            continue;
        }
        const TreePlan::Node& parent = plan->Nodes[static_cast<size_t>(p.Parent)];
        At<BTNode*>(block, parent.KidsOffset)[p.SlotInParent] = nodeAt(i);
    }
    // Needs its own pass: a parent's record may come before those of its children, and the slots
    // have to be filled before the list is adopted.
    for (size_t i = 0; i < records.size(); ++i) {
        const TreePlan::Node& p = plan->Nodes[i];
        if (p.ChildCount == 0) continue;
        nodeAt(i)->AdoptChildren(At<BTNode*>(block, p.KidsOffset), p.ChildCount,
                                 p.FlagsOffset != 0 ? At<uint8_t>(block, p.FlagsOffset) : nullptr);
    }
    if (plan->RootIndex < 0) {
        if (report) report->Error("no node record has the root id " + std::to_string(BTConst::RootNodeID));
        return nullptr;
    }
    // Unknown parents found above end the build here, before any node is activated.
    if (report && report->Errors() != 0) return nullptr;
    tree->Root = nodeAt(static_cast<size_t>(plan->RootIndex));
    if (report) {
        // Every record made a node: from now on they are found through the plan.
        list._list = nullptr;
        list._block = static_cast<std::byte*>(block);
        list._plan = plan.get();
    }
    // Child lists and blackboard are complete by now, as Init and Activate may use both. Records
    // outside the root's subtree are not activated and only live as long as the tree.
    tree->Root->Activate(tree->blackboard);
    if (report) {
        // Nodes that subscribe to a contact event when activated get room for its handlers in the
        // later trees' blocks.
        using TriggerHandlers = decltype(tree->blackboard.OnTriggerBegin)::Handlers;
        using CollisionHandlers = decltype(tree->blackboard.OnCollisionBegin)::Handlers;
        // Looked up after activation, since that is when nodes subscribe. With a BlockSize of 992
        // and 40 bytes of handlers, the offset becomes 992 and the new size 1040. This tree keeps
        // the old size in its own field.
        if (tree->blackboard.OnTriggerBegin.HasHandlers()) {
            plan->TriggerHandlersOffset =
                static_cast<uint32_t>(AlignUp(plan->BlockSize, alignof(TriggerHandlers)));
            plan->BlockSize =
                AlignUp(plan->TriggerHandlersOffset + sizeof(TriggerHandlers), alignof(std::max_align_t));
        }
        if (tree->blackboard.OnCollisionBegin.HasHandlers()) {
            plan->CollisionHandlersOffset =
                static_cast<uint32_t>(AlignUp(plan->BlockSize, alignof(CollisionHandlers)));
            plan->BlockSize =
                AlignUp(plan->CollisionHandlersOffset + sizeof(CollisionHandlers), alignof(std::max_align_t));
        }
    }
    return tree;
}

std::unique_ptr<BTTree> BTTreeManager::CreateTree(std::string_view name) {
    std::shared_ptr<TreeInfo> asset = Engine::Resources::Load<TreeInfo>(name);
    if (!asset) {
        BTDebug::LogError("[BTTree] no tree asset '" + std::string(name) + "': the tree was not created");
        return nullptr;
    }
    // The asset stays in the resource cache: the next tree of that name starts from its plan.
    return CreateTree(*asset);
}

bool BTTreeManager::Reserve(TreeInfo& treeAsset, size_t count) {
    // Without a path no plan is kept between calls, so there is nothing to hold the spares.
    if (treeAsset.ResourcePath().empty()) return false;
    TreeInfo::Prototype& proto = treeAsset.Prepared();
    // The tree made here is only a means to get the plan and is destroyed at once. If its block
    // still has the plan's size, it becomes the first spare.
    if (proto.State == TreeInfo::Prototype::EState::Unprepared && !CreateTree(treeAsset)) return false;
    // Reached when an earlier call had failed; a failure in the call just above has already been
    // logged.
    if (proto.State != TreeInfo::Prototype::EState::Ready) {
        BTDebug::LogError("[BTTree] " + treeAsset.Where() + ": the tree was not created");
        return false;
    }
    // Tops up to count instead of adding to it: with 2 spares and a count of 5, three blocks are
    // allocated.
    proto.Plan->Reserve(count);
    return true;
}

void BTTreeManager::ReleaseSpares(TreeInfo& treeAsset) {
    // The plan is null until a checked build has succeeded. Living trees keep their blocks, as
    // only spares are freed.
    if (const std::shared_ptr<TreePlan>& plan = treeAsset.Prepared().Plan) plan->ReleaseSpares();
}

// Goes on after a bad name, so one load reports all of them. The result is false if the report
// holds any error, including one from before this call.
bool BTTreeManager::SetInitBlackboard(Blackboard& blackboard, const TreeInfo& treeAsset, LoadReport& report) {
    for (const VariableInfo& v : treeAsset.Variables) {
        int32_t key = 0;
        if (!ParseVariableKey(v.mName, key)) {
            report.Error("variable name '" + v.mName + "' is not a decimal integer key");
            continue;
        }
        StoreVariable(blackboard, key, v);
    }
    return report.Errors() == 0;
}

}  // namespace BT
