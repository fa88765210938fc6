/*
 * Turns a variable record into a blackboard entry in two steps: the caller parses the record's
 * name into a key, then StoreVariable picks the C++ type from the record's type kind and stores
 * the value. The stored type matters because reads compare it exactly. Entries made here are
 * reference entries, so GetReferenceData finds them and GetValueData does not.
 */
#include "game/bt/blackboard/BlackboardVariables.h"

#include <charconv>

#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

bool ParseVariableKey(std::string_view name, int32_t& key) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is dropped first.
    if (!name.empty() && name.front() == '+') name.remove_prefix(1);
    if (name.empty()) return false;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), key);
    // The whole text must be consumed: "12a" stops at the letter and fails, and "3000000000" fails
    // as out of range for int32_t.
    return ec == std::errc() && end == name.data() + name.size();
}

void StoreVariable(Blackboard& blackboard, int32_t key, const VariableInfo& variable) {
    const Engine::Value& v = variable.mValue();
    const BTType* type = variable.mValueType;
    if (!variable.HasValue() || !type) {
        // The key is still added, with a null entry: ContainData says true, while reads get
        // nullptr without the missing-key log line.
        blackboard.SetData(key, std::unique_ptr<BBValue>());
        return;
    }
    const auto integer = [&] { return v.Is<int64_t>() ? v.As<int64_t>() : int64_t{0}; };
    const auto real = [&] { return v.Is<double>() ? v.As<double>() : 0.0; };
    switch (type->Kind) {
        case EBTTypeKind::Bool:
            blackboard.SetData(key, v.As<bool>());
            return;
        case EBTTypeKind::Int32:
        case EBTTypeKind::Enum:
            // The cast chooses the entry's type, since SetData deduces it from the argument;
            // without it the entry would be an int64_t and GetReferenceData<int32_t> would reject
            // it.
            blackboard.SetData(key, static_cast<int32_t>(integer()));
            return;
        case EBTTypeKind::UInt32:
            blackboard.SetData(key, static_cast<uint32_t>(integer()));
            return;
        case EBTTypeKind::Int64:
            blackboard.SetData(key, integer());
            return;
        case EBTTypeKind::Float:
            blackboard.SetData(key, static_cast<float>(real()));
            return;
        case EBTTypeKind::Double:
            blackboard.SetData(key, real());
            return;
        case EBTTypeKind::String:
            blackboard.SetData(key, v.As<std::string>());
            return;
        case EBTTypeKind::Vector2:
            blackboard.SetData(key, v.As<glm::vec2>());
            return;
        case EBTTypeKind::Vector3:
            blackboard.SetData(key, v.As<glm::vec3>());
            return;
        case EBTTypeKind::Vector4:
            blackboard.SetData(key, v.As<glm::vec4>());
            return;
        case EBTTypeKind::Color:
            blackboard.SetData(key, v.As<Engine::Color>());
            return;
        default:
            blackboard.SetData(key, std::unique_ptr<BBValue>());
            return;
    }
}

}  // namespace BT
