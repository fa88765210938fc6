#pragma once
// The records of a tree asset, the behaviour-tree engine's own format:
//   TreeInfo      Description, Variables (the tree's initial blackboard entries), NodeList
//   TreeNodeInfo  mID, mName, mPosition, mParentID, mNodeTypeStr, NodeFields
//   VariableInfo  mName, mValueStr, mValueTypeStr
// Values are kept as text (ValueText.h); the type names are listed in BTType.h. The loader
// (DeserializeTool) fills the run-time parts: parsed values, resolved types, parent links.
// NodeList order is the child order of every parent. The editor-side helpers (CopyConfig, SetNode,
// the VariableInfo setters) write the same format and are not called during play.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "game/bt/serialization/BTType.h"

namespace BT {

class BTNode;
struct TreePlan;

class VariableInfo {
public:
    VariableInfo() = default;
    VariableInfo(std::string name, std::string valueStr, std::string valueTypeStr)
        : mName(std::move(name)), mValueStr(std::move(valueStr)), mValueTypeStr(std::move(valueTypeStr)) {}
    // A record for a value of this type, holding the type's zero value (none for strings, lists and
    // classes) and its text.
    VariableInfo(std::string name, const BTType* valueType);
    VariableInfo(const VariableInfo&) = default;
    VariableInfo(VariableInfo&&) noexcept = default;
    VariableInfo& operator=(VariableInfo&&) noexcept = default;
    // Through a copy: assigning an Engine::Value in place trips its converting constructor.
    VariableInfo& operator=(const VariableInfo& other) {
        if (this != &other) *this = VariableInfo(other);
        return *this;
    }

    // Serialized.
    std::string mName;  // a blackboard key in decimal ("1003"), or a node field's name
    std::string mValueStr;
    std::string mValueTypeStr;

    // Run-time only.
    const BTType* mValueType = nullptr;
    const Engine::Value& mValue() const { return _value; }
    bool HasValue() const { return !_value.Is<std::monostate>(); }

    // Stores the value and, when it is not none, rewrites mValueStr in its default text form.
    void SetVariable(Engine::Value value);
    // Stores value and type without touching the text.
    void SetValue(Engine::Value value, const BTType* valueType);
    void RefreshVariableStr();
    void SetVariableType(const BTType* valueType);
    // The three serialized strings only.
    VariableInfo CopyConfig() const { return VariableInfo(mName, mValueStr, mValueTypeStr); }

private:
    Engine::Value _value;
};

class TreeNodeInfo {
public:
    // Serialized.
    uint32_t mID = 0;
    std::string mName;       // editor display name
    glm::vec2 mPosition{0};  // editor canvas position
    uint32_t mParentID = 0;  // 0: no parent
    std::string mNodeTypeStr;
    std::vector<VariableInfo> NodeFields;

    // Run-time only. The parent link points into the same NodeList and is valid while that list
    // is not resized.
    const Engine::TypeInfo* mNodeType = nullptr;
    TreeNodeInfo* mParent() const { return _parent; }
    // Also sets mParentID (0 for none).
    void SetParent(TreeNodeInfo* parent) {
        _parent = parent;
        mParentID = parent ? parent->mID : 0;
    }
    bool HasParent() const { return mParentID != 0; }
    int CompareTo(const TreeNodeInfo& other) const {
        return mID < other.mID ? -1 : (mID > other.mID ? 1 : 0);
    }

    // Editor: records the node's class and one field record per public, serialized field, holding
    // the node's current value.
    void SetNode(const BTNode& node);
    void SetVariables(const BTNode& node);
    // mID, mName, mPosition, mParentID, mNodeTypeStr and copies of the field records.
    TreeNodeInfo CopyConfig() const;

private:
    TreeNodeInfo* _parent = nullptr;
};

class TreeInfo : public Engine::Asset {
public:
    std::string Description;  // the designer's note; not read at run time
    std::vector<VariableInfo> Variables;
    std::vector<TreeNodeInfo> NodeList;

    // Same description, deep copies of the variable and node records.
    std::shared_ptr<TreeInfo> CopyConfig() const;
    // Where content errors point: the resource path, or a placeholder for a tree made in code.
    std::string Where() const {
        return ResourcePath().empty() ? std::string("(tree made in code)") : ResourcePath();
    }

    static const char* AssetTypeName() { return "TreeInfo"; }

    // Run-time only: what the first tree made from an asset loaded by path learnt about it, so
    // that later trees skip the preparation. Content loaded by path does not change during a run;
    // a tree made in code (no path) is prepared afresh every time, as it may have been edited.
    struct Prototype {
        enum class EState : uint8_t { Unprepared, Ready, Failed };
        EState State = EState::Unprepared;
        // Where a tree's parts go in its block, and the spare blocks (set when Ready).
        std::shared_ptr<TreePlan> Plan;
    };
    Prototype& Prepared() const { return _prototype; }

private:
    mutable Prototype _prototype;
};

}  // namespace BT
