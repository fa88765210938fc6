/*
 * Fills tree records from live nodes and copies them as plain text records. A value enters through
 * SetVariable, which brings the text in line with it by way of ValueText::Format, so the type has
 * to be set first. SetNode takes a node's class and then its serialized fields into such records.
 * The CopyConfig methods carry over the serialized parts and leave the run-time ones at their
 * defaults.
 */
#include "game/bt/serialization/TreeInfo.h"

#include "game/bt/BTNode.h"
#include "game/bt/serialization/BTUtility.h"
#include "game/bt/serialization/ValueText.h"

namespace BT {

VariableInfo::VariableInfo(std::string name, const BTType* valueType) : mName(std::move(name)) {
    // Set before the value because the text form is picked by type: a Float record gets the text
    // "0", a Bool one "False".
    SetVariableType(valueType);
    if (valueType && valueType->IsValueType()) SetVariable(ValueText::Zero(*valueType));
}

void VariableInfo::SetVariable(Engine::Value value) {
    _value = std::move(value);
    if (HasValue()) RefreshVariableStr();
}

void VariableInfo::SetValue(Engine::Value value, const BTType* valueType) {
    _value = std::move(value);
    mValueType = valueType;
}

void VariableInfo::RefreshVariableStr() {
    if (mValueType) mValueStr = ValueText::Format(*mValueType, _value);
}

void VariableInfo::SetVariableType(const BTType* valueType) {
    mValueType = valueType;
    mValueTypeStr = valueType ? valueType->FullName : std::string();
}

void TreeNodeInfo::SetNode(const BTNode& node) {
    mNodeType = node.GetTypeInfo();
    mNodeTypeStr = mNodeType ? mNodeType->FullName : std::string();
    SetVariables(node);
}

void TreeNodeInfo::SetVariables(const BTNode& node) {
    for (const Engine::FieldInfo* f : BTUtility::GetAllFields(mNodeType)) {
        if (!f->IsSerialized()) continue;
        VariableInfo v(f->Name, BTUtility::GetFieldType(*f));
        if (f->Get) v.SetVariable(f->Get(node));
        NodeFields.push_back(std::move(v));
    }
}

TreeNodeInfo TreeNodeInfo::CopyConfig() const {
    TreeNodeInfo copy;
    copy.mID = mID;
    copy.mName = mName;
    copy.mPosition = mPosition;
    copy.mParentID = mParentID;
    // The resolved type and parent pointer stay null in the copy: that pointer leads into the
    // source's NodeList, and mParentID already carries the relation.
    copy.mNodeTypeStr = mNodeTypeStr;
    copy.NodeFields.reserve(NodeFields.size());
    for (const VariableInfo& v : NodeFields) copy.NodeFields.push_back(v.CopyConfig());
    return copy;
}

std::shared_ptr<TreeInfo> TreeInfo::CopyConfig() const {
    auto copy = std::make_shared<TreeInfo>();
    copy->Description = Description;
    copy->Variables.reserve(Variables.size());
    for (const VariableInfo& v : Variables) copy->Variables.push_back(v.CopyConfig());
    copy->NodeList.reserve(NodeList.size());
    for (const TreeNodeInfo& n : NodeList) copy->NodeList.push_back(n.CopyConfig());
    return copy;
}

}  // namespace BT
