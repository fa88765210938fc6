#pragma once
// Field traits: how a C++ member type maps onto a value kind, and the conversions between a member
// and a Value. The type registry builds its field accessors from these.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine::Detail {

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

}  // namespace Engine::Detail
