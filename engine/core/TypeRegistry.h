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

#include "engine/core/FieldTraits.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class TypeInfo {
public:
    std::string FullName;
    const TypeInfo* Base = nullptr;
    std::type_index Type = typeid(void);
    std::function<std::unique_ptr<Object>()> Factory;  // empty for abstract classes
    // The same object built in storage the caller owns (at least Size bytes aligned to Align); the
    // caller runs its destructor. Null exactly when Factory is empty.
    Object* (*Construct)(void* storage) = nullptr;
    size_t Size = 0;
    size_t Align = 0;
    std::vector<FieldInfo> Fields;  // declared by this class only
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

// Fills in a field's kind and type details for a member of type M; needs the registry for enums.
namespace Detail {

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
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.Factory = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
            info.Construct = [](void* storage) -> Object* {
                return std::construct_at(static_cast<T*>(storage));
            };
            info.Size = sizeof(T);
            info.Align = alignof(T);
        }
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
