#pragma once
// A field's value in transit between content, the type registry and the object, and what the
// registry knows about one field: its kind, flags, bounds and accessors.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Asset;
class Component;
class SceneObject;

enum class EValueKind {
    None,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Rect,
    Enum,
    List,
    ObjectRef,  // a scene object or component (target type in FieldInfo::RefType)
    AssetRef,   // a loaded asset (asset type name in FieldInfo::AssetType)
};

const char* ValueKindName(EValueKind kind);

// A reference value: a live object (component or scene object) or a loaded asset.
struct RefValue {
    Object* Target = nullptr;
    std::shared_ptr<Asset> AssetPtr;
    friend bool operator==(const RefValue& a, const RefValue& b) {
        return a.Target == b.Target && a.AssetPtr == b.AssetPtr;
    }
};

struct Value;
using ValueList = std::vector<Value>;

// One field's value in transit between content, the registry and the object.
struct Value {
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec2, glm::vec3,
                                 glm::vec4, Color, Rect, RefValue, ValueList>;
    Storage Data;

    Value() = default;
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, Value>)
        // Constrained above so it never stands in for the copy and move constructors.
        // NOLINTNEXTLINE(google-explicit-constructor,bugprone-forwarding-reference-overload)
        Value(V&& v)
        : Data(std::forward<V>(v)) {}

    template <class V>
    bool Is() const {
        return std::holds_alternative<V>(Data);
    }
    template <class V>
    const V& As() const {
        return std::get<V>(Data);
    }
    template <class V>
    const V* TryAs() const {
        return std::get_if<V>(&Data);
    }
    friend bool operator==(const Value& a, const Value& b) { return a.Data == b.Data; }
};

enum EFieldFlags : uint32_t {
    FieldPublic = 1u << 0,      // visible to designers (behaviour-tree assets fill only these)
    FieldSerialized = 1u << 1,  // stored in scenes and templates, copied by Instantiate
    FieldDefault = FieldPublic | FieldSerialized,
    FieldPrivateSerialized = FieldSerialized,
};

struct EnumInfo {
    std::string FullName;
    std::vector<std::pair<std::string, int64_t>> Items;  // in declaration order

    const int64_t* Find(std::string_view name) const;
    const std::string* NameOf(int64_t value) const;
};

struct FieldInfo {
    std::string Name;
    EValueKind Kind = EValueKind::None;
    EValueKind ElementKind = EValueKind::None;  // for lists
    const EnumInfo* Enum = nullptr;             // for enums, or lists of enums
    std::type_index RefType = typeid(void);     // for ObjectRef: the target class
    std::string AssetType;                      // for AssetRef: the asset kind (e.g. "Sprite")
    uint32_t Flags = FieldDefault;
    std::vector<std::pair<std::string, std::string>> Attributes;  // designer metadata, e.g. label
    // Bounds every number of a loaded value must keep (each part of a vector, each element of a
    // list); a value outside them is refused like one of the wrong kind. Without bounds any finite
    // number fits.
    bool Bounded = false;
    double Min = 0.0;
    double Max = 0.0;
    // Why a value of the right kind is refused (outside the bounds, a record the game cannot
    // use), or empty when it fits; Set refuses the same values. Empty function: none refused.
    std::function<std::string(const Value&)> Check;
    std::function<Value(const Object&)> Get;
    // Returns false when the value's kind does not fit the field; the field is left unchanged.
    std::function<bool(Object&, const Value&)> Set;

    bool IsPublic() const { return Flags & FieldPublic; }
    // The bounds as text for an error line ("0.01 to 100"); empty when unbounded.
    std::string BoundsText() const;
    // True when every number in `v` lies within the bounds (always true when unbounded).
    bool WithinBounds(const Value& v) const;
    // Why `v` is refused beyond its kind (see Check); empty when it is taken.
    std::string Refusal(const Value& v) const { return Check ? Check(v) : std::string(); }
    bool IsSerialized() const { return Flags & FieldSerialized; }
    const std::string* Attribute(std::string_view key) const;
};

}  // namespace Engine
