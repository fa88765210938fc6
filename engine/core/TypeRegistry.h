#pragma once
// Runtime type information: classes by full name ("GameLogic.Units.BT.Wander") with their base,
// a factory and typed fields. One registry serves scene loading, template cloning, behaviour-tree
// node creation and view-class lookup. Each module registers its classes from an explicit
// function called at start-up.

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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
        Value(V&& v)
        : Data(std::forward<V>(v)) {
    }  // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)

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

class TypeInfo {
public:
    std::string FullName;
    const TypeInfo* Base = nullptr;
    std::type_index Type = typeid(void);
    std::function<std::unique_ptr<Object>()> Factory;  // empty for abstract classes
    std::vector<FieldInfo> Fields;                     // declared by this class only
    std::vector<std::pair<std::string, std::string>> Attributes;

    bool IsAbstract() const { return !Factory; }
    bool IsSubclassOf(const TypeInfo& other) const;  // true for the class itself too
    std::unique_ptr<Object> Create() const { return Factory ? Factory() : nullptr; }
    // Base-class fields first, in declaration order. Built once, on first call.
    const std::vector<const FieldInfo*>& AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const std::string* Attribute(std::string_view key) const;
    // Short name: the part after the last '.'.
    std::string_view ShortName() const;

private:
    mutable std::vector<const FieldInfo*> _allFields;
    mutable bool _allFieldsBuilt = false;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    // Registers T under `fullName` with base class B (B = void for a root class). A second
    // registration of the same name returns the existing entry untouched.
    template <class T, class B = void>
    static TypeBuilder<T> Register(std::string fullName);

    template <class E>
    static const EnumInfo& RegisterEnum(std::string fullName,
                                        std::vector<std::pair<std::string, int64_t>> items);

    static const TypeInfo* Find(std::string_view fullName);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static const EnumInfo* FindEnum(std::string_view fullName);
    template <class E>
    static const EnumInfo* FindEnum() {
        return FindEnumByType(std::type_index(typeid(E)));
    }
    static const EnumInfo* FindEnumByType(std::type_index type);

    // Every registered class that is `base` or derives from it, in registration order.
    static std::vector<const TypeInfo*> SubclassesOf(const TypeInfo& base, bool includeAbstract = false);
    static const std::vector<const TypeInfo*>& All();

    // Engine-side entry used by TypeBuilder.
    static TypeInfo& Add(std::string fullName, std::type_index type, const TypeInfo* base, bool& isNew);
    static EnumInfo& AddEnum(std::string fullName, std::type_index type, bool& isNew);
};

// ---- field traits: how a C++ member type maps onto a value kind ----

namespace Detail {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class M>
constexpr EValueKind KindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return EValueKind::Bool;
    else if constexpr (std::is_enum_v<M>)
        return EValueKind::Enum;
    else if constexpr (std::is_integral_v<M>)
        return EValueKind::Int;
    else if constexpr (std::is_floating_point_v<M>)
        return EValueKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return EValueKind::String;
    else if constexpr (std::is_same_v<M, glm::vec2>)
        return EValueKind::Vec2;
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return EValueKind::Vec3;
    else if constexpr (std::is_same_v<M, glm::vec4>)
        return EValueKind::Vec4;
    else if constexpr (std::is_same_v<M, Color>)
        return EValueKind::Color;
    else if constexpr (std::is_same_v<M, Rect>)
        return EValueKind::Rect;
    else if constexpr (IsHandle<M>::value)
        return EValueKind::ObjectRef;
    else if constexpr (IsSharedPtr<M>::value)
        return EValueKind::AssetRef;
    else if constexpr (IsVector<M>::value)
        return EValueKind::List;
    else
        return EValueKind::None;
}

// Conversions between a member and a Value. Numbers convert among themselves (content may
// write 3 for a float field); everything else must match its kind.
template <class M>
Value ToValue(const M& m);
template <class M>
bool FromValue(const Value& v, M& out);

Object* ResolveRefTarget(Object* target, std::type_index wanted);
// False when a vector, colour or rectangle value holds an infinite or NaN part.
bool AllFinite(const Value& v);
// True when every number in `v` (parts of vectors, elements of lists) lies in [min, max].
bool NumbersWithin(const Value& v, double min, double max);

// The branches differ by type even where their text is alike.
// NOLINTBEGIN(bugprone-branch-clone)
template <class M>
Value ToValue(const M& m) {
    constexpr EValueKind k = KindOf<M>();
    if constexpr (k == EValueKind::Bool)
        return Value(m);
    else if constexpr (k == EValueKind::Enum || k == EValueKind::Int)
        return Value(static_cast<int64_t>(m));
    else if constexpr (k == EValueKind::Float)
        return Value(static_cast<double>(m));
    else if constexpr (k == EValueKind::ObjectRef)
        return Value(RefValue{m.Get(), nullptr});
    else if constexpr (k == EValueKind::AssetRef)
        return Value(RefValue{nullptr, std::static_pointer_cast<Asset>(m)});
    else if constexpr (k == EValueKind::List) {
        ValueList list;
        list.reserve(m.size());
        for (const auto& e : m) list.push_back(ToValue(e));
        return Value(std::move(list));
    } else
        return Value(m);
}
// NOLINTEND(bugprone-branch-clone)

template <class M>
bool FromValue(const Value& v, M& out) {
    constexpr EValueKind k = KindOf<M>();
    if constexpr (k == EValueKind::Bool) {
        if (auto p = v.TryAs<bool>()) return out = *p, true;
        return false;
    } else if constexpr (k == EValueKind::Enum || k == EValueKind::Int || k == EValueKind::Float) {
        if (auto p = v.TryAs<int64_t>()) {
            // A number the field cannot hold is refused rather than wrapped.
            if constexpr (k == EValueKind::Int) {
                if (!std::in_range<M>(*p)) return false;
            }
            return out = static_cast<M>(*p), true;
        }
        if (auto p = v.TryAs<double>()) {
            // Infinity, NaN and numbers past the field's range never reach the game.
            if constexpr (k == EValueKind::Float) {
                if (!std::isfinite(*p) || std::abs(*p) > static_cast<double>(std::numeric_limits<M>::max()))
                    return false;
                return out = static_cast<M>(*p), true;
            } else
                return false;
        }
        return false;
    } else if constexpr (k == EValueKind::ObjectRef) {
        if (v.Is<std::monostate>()) return out = M(), true;
        auto p = v.TryAs<RefValue>();
        if (!p) return false;
        using Target = typename IsHandle<M>::Target;
        if (!p->Target) return out = M(), true;
        if (auto* direct = dynamic_cast<Target*>(p->Target)) return out = M(direct), true;
        // A scene object given for a component field (or the reverse) resolves through the object.
        Object* o = ResolveRefTarget(p->Target, std::type_index(typeid(Target)));
        auto* t = dynamic_cast<Target*>(o);
        if (!t) return false;
        out = M(t);
        return true;
    } else if constexpr (k == EValueKind::AssetRef) {
        if (v.Is<std::monostate>()) return out = M(), true;
        auto p = v.TryAs<RefValue>();
        if (!p) return false;
        using Target = typename IsSharedPtr<M>::Element;
        auto cast = std::dynamic_pointer_cast<Target>(p->AssetPtr);
        if (p->AssetPtr && !cast) return false;
        out = std::move(cast);
        return true;
    } else if constexpr (k == EValueKind::List) {
        auto p = v.TryAs<ValueList>();
        if (!p) return false;
        M result;
        result.reserve(p->size());
        for (const auto& e : *p) {
            typename IsVector<M>::Element item{};
            if (!FromValue(e, item)) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (k == EValueKind::Vec4) {
        if (!AllFinite(v)) return false;
        if (auto p = v.TryAs<glm::vec4>()) return out = *p, true;
        if (auto c = v.TryAs<Color>()) return out = glm::vec4(c->R, c->G, c->B, c->A), true;
        return false;
    } else if constexpr (k == EValueKind::Color) {
        if (!AllFinite(v)) return false;
        if (auto p = v.TryAs<Color>()) return out = *p, true;
        if (auto c = v.TryAs<glm::vec4>()) return out = Color(c->x, c->y, c->z, c->w), true;
        return false;
    } else if constexpr (k == EValueKind::Vec3) {
        if (!AllFinite(v)) return false;
        if (auto p = v.TryAs<glm::vec3>()) return out = *p, true;
        if (auto c = v.TryAs<glm::vec2>()) return out = glm::vec3(*c, 0.0f), true;
        return false;
    } else if constexpr (k == EValueKind::Vec2) {
        if (!AllFinite(v)) return false;
        if (auto p = v.TryAs<glm::vec2>()) return out = *p, true;
        if (auto c = v.TryAs<glm::vec3>()) return out = glm::vec2(*c), true;
        return false;
    } else {
        if constexpr (k == EValueKind::Rect) {
            if (!AllFinite(v)) return false;
        }
        if (auto p = v.TryAs<M>()) return out = *p, true;
        return false;
    }
}

template <class M>
void DescribeField(FieldInfo& f) {
    f.Kind = KindOf<M>();
    static_assert(KindOf<M>() != EValueKind::None, "field type has no value kind");
    if constexpr (std::is_enum_v<M>) f.Enum = TypeRegistry::FindEnum<M>();
    if constexpr (IsHandle<M>::value) f.RefType = std::type_index(typeid(typename IsHandle<M>::Target));
    if constexpr (IsSharedPtr<M>::value) f.AssetType = IsSharedPtr<M>::Element::AssetTypeName();
    if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        f.ElementKind = KindOf<E>();
        if constexpr (std::is_enum_v<E>) f.Enum = TypeRegistry::FindEnum<E>();
        if constexpr (IsHandle<E>::value) f.RefType = std::type_index(typeid(typename IsHandle<E>::Target));
        if constexpr (IsSharedPtr<E>::value) f.AssetType = IsSharedPtr<E>::Element::AssetTypeName();
    }
}

}  // namespace Detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info, bool isNew) : _info(info), _isNew(isNew) {}

    // A data member. Register enums before the fields that use them.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, uint32_t flags = FieldDefault) {
        if (!_isNew) return *this;
        FieldInfo f;
        f.Name = std::move(name);
        f.Flags = flags;
        Detail::DescribeField<M>(f);
        f.Get = [member](const Object& o) { return Detail::ToValue(static_cast<const T&>(o).*member); };
        f.Set = [member](Object& o, const Value& v) {
            return Detail::FromValue(v, static_cast<T&>(o).*member);
        };
        _info.Fields.push_back(std::move(f));
        return *this;
    }

    // A field reached through a getter and a setter (for values with side effects).
    template <class M>
    TypeBuilder& Property(std::string name, M (T::*getter)() const, void (T::*setter)(M),
                          uint32_t flags = FieldDefault) {
        if (!_isNew) return *this;
        using V = std::remove_cvref_t<M>;
        FieldInfo f;
        f.Name = std::move(name);
        f.Flags = flags;
        Detail::DescribeField<V>(f);
        f.Get = [getter](const Object& o) {
            return Detail::ToValue<V>((static_cast<const T&>(o).*getter)());
        };
        f.Set = [setter](Object& o, const Value& v) {
            V tmp{};
            if (!Detail::FromValue(v, tmp)) return false;
            (static_cast<T&>(o).*setter)(tmp);
            return true;
        };
        _info.Fields.push_back(std::move(f));
        return *this;
    }

    // Bounds on the most recently added field: loaded values with a number outside [min, max]
    // are refused (for things that reach the physics or size memory).
    TypeBuilder& Range(double min, double max) {
        if (!_isNew || _info.Fields.empty()) return *this;
        FieldInfo& f = _info.Fields.back();
        f.Bounded = true;
        f.Min = min;
        f.Max = max;
        return Check([min, max, text = f.BoundsText()](const Value& v) {
            return Detail::NumbersWithin(v, min, max) ? std::string() : "every number must lie from " + text;
        });
    }

    // A check on the most recently added field: `check` tells why a value is refused (empty: it
    // is taken). Loaders report the reason with the file and field; Set refuses such values.
    TypeBuilder& Check(std::function<std::string(const Value&)> check) {
        if (!_isNew || _info.Fields.empty()) return *this;
        FieldInfo& f = _info.Fields.back();
        if (f.Check) {
            check = [first = std::move(f.Check), second = std::move(check)](const Value& v) {
                std::string why = first(v);
                return why.empty() ? second(v) : why;
            };
        }
        f.Check = check;
        f.Set = [set = std::move(f.Set), check = std::move(check)](Object& o, const Value& v) {
            return check(v).empty() && set(o, v);
        };
        return *this;
    }

    // Metadata on the most recently added field (e.g. a designer label).
    TypeBuilder& FieldAttribute(std::string key, std::string value) {
        if (_isNew && !_info.Fields.empty())
            _info.Fields.back().Attributes.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    // Metadata on the class (e.g. a menu item name).
    TypeBuilder& Attribute(std::string key, std::string value) {
        if (_isNew) _info.Attributes.emplace_back(std::move(key), std::move(value));
        return *this;
    }

    const TypeInfo& Info() const { return _info; }

private:
    TypeInfo& _info;
    bool _isNew;
};

template <class T, class B>
TypeBuilder<T> TypeRegistry::Register(std::string fullName) {
    static_assert(std::is_base_of_v<Object, T>, "registered classes derive from Engine::Object");
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<B>) {
        static_assert(std::is_base_of_v<B, T>, "base must be a base class");
        base = Find(std::type_index(typeid(B)));
    }
    bool isNew = false;
    TypeInfo& info = Add(std::move(fullName), std::type_index(typeid(T)), base, isNew);
    if (isNew) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.Factory = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(info, isNew);
}

template <class E>
const EnumInfo& TypeRegistry::RegisterEnum(std::string fullName,
                                           std::vector<std::pair<std::string, int64_t>> items) {
    bool isNew = false;
    EnumInfo& info = AddEnum(std::move(fullName), std::type_index(typeid(E)), isNew);
    if (isNew) info.Items = std::move(items);
    return info;
}

}  // namespace Engine
