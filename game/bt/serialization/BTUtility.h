#pragma once
// Type and reflection helpers over the engine's type registry: resolve the type names that tree
// assets store, list a class's designer fields and subclasses, create nodes, read attributes.
// Lookups and field lists are cached for the whole run, because every tree creation repeats them
// for every node.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/bt/serialization/BTType.h"

namespace BT {

class BTUtility {
public:
    BTUtility() = delete;

    // A built-in kind, a list of one, a registered enumeration or a registered class by full name;
    // nullptr when nothing has that name (and the next call searches again).
    static const BTType* GetTypeWithinAssembly(std::string_view typeName);
    // The type a registered field holds (its kind, enumeration, element).
    static const BTType* GetFieldType(const Engine::FieldInfo& field);
    // "int", "float", "bool", "string", "Vector2", "Vector3", "Vector4", "Color"; else empty.
    static const char* GetTypeLabel(const BTType* type);
    // Every registered class deriving from `type` (itself excluded), abstract ones included.
    static const std::vector<const Engine::TypeInfo*>& GetSubClass(const Engine::TypeInfo* type);
    // The public fields of the class and of every base, each level's own fields from the class
    // itself up to the root.
    static const std::vector<const Engine::FieldInfo*>& GetAllFields(const Engine::TypeInfo* type);
    // A new instance from the class's factory; nullptr for an abstract class.
    static std::unique_ptr<Engine::Object> CreateInstance(const Engine::TypeInfo* type);

    // The attribute declared on the class itself (bases are not searched).
    template <class A>
    static std::optional<A> GetTypeAttribute(const Engine::TypeInfo* type) {
        if (!type) return std::nullopt;
        if (const std::string* text = type->Attribute(A::Key)) return A{*text};
        return std::nullopt;
    }
};

}  // namespace BT
