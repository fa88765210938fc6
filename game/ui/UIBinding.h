#pragma once
// The nodes a view's code finds by path in its template, declared as one table per binding base
// (and per view that finds more): OnInitialize binds the table's entries to the view's fields, and
// --validate checks the same entries against every view template, so the two cannot drift.
//
//   const UIBinding kBindings[] = {
//       UIBind<&MenuUIBase::Btn_StartGame>("StartGame"),         // a widget: the node must carry it
//       UIBind<&MenuUIBase::Btn_Endless>("Endless", kOptional),  // may be missing: no line
//       UIBindAt<&GameWinUIBase::Tran_StarFills, 0>("Stars/Left/Fill"),
//       UINeed<Engine::Transform>("Gesture/Hand"),               // found later by the same path
//   };
// A field that holds a SceneObject or a Transform takes the node itself.

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

class UIBase;

struct UIBinding {
    std::string_view Path;
    bool Optional = false;
    // The registered name of what the node must carry ("" for the node alone).
    const char* (*Kind)() = nullptr;
    // Whether `node` carries it.
    bool (*Carries)(Engine::Transform& node) = nullptr;
    // Sets the view's field from `node` (nullptr clears it); nullptr for a path the code finds itself.
    void (*Assign)(UIBase& view, Engine::Transform* node) = nullptr;
};

inline constexpr bool kOptional = true;

namespace UIBindingDetail {

template <class T>
struct HandleOf;
template <class W>
struct HandleOf<Engine::Handle<W>> {
    using Type = W;
};

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Owner = C;
    using Field = F;
};

template <class W>
constexpr bool kIsNode = std::is_same_v<W, Engine::SceneObject> || std::is_same_v<W, Engine::Transform>;

template <class W>
W* From(Engine::Transform* node) {
    if (!node) return nullptr;
    if constexpr (std::is_same_v<W, Engine::Transform>)
        return node;
    else if constexpr (std::is_same_v<W, Engine::SceneObject>)
        return &node->GetSceneObject();
    else
        return node->GetComponent<W>();
}

template <class W>
bool Carries(Engine::Transform& node) {
    return From<W>(&node) != nullptr;
}

template <class W>
const char* Kind() {
    if constexpr (kIsNode<W>) {
        return "";
    } else {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Find<W>();
        return type ? type->FullName.c_str() : "a widget";
    }
}

}  // namespace UIBindingDetail

// A field `Handle<W> View::*Field` bound to the node at `path`.
template <auto Field>
constexpr UIBinding UIBind(std::string_view path, bool optional = false) {
    using M = UIBindingDetail::MemberOf<decltype(Field)>;
    using W = typename UIBindingDetail::HandleOf<typename M::Field>::Type;
    return {path, optional, &UIBindingDetail::Kind<W>, &UIBindingDetail::Carries<W>,
            [](UIBase& view, Engine::Transform* node) {
                static_cast<typename M::Owner&>(view).*Field = UIBindingDetail::From<W>(node);
            }};
}

// Element `I` of an array field `std::array<Handle<W>, N> View::*Field`.
template <auto Field, size_t I>
constexpr UIBinding UIBindAt(std::string_view path, bool optional = false) {
    using M = UIBindingDetail::MemberOf<decltype(Field)>;
    using W = typename UIBindingDetail::HandleOf<typename M::Field::value_type>::Type;
    return {path, optional, &UIBindingDetail::Kind<W>, &UIBindingDetail::Carries<W>,
            [](UIBase& view, Engine::Transform* node) {
                (static_cast<typename M::Owner&>(view).*Field)[I] = UIBindingDetail::From<W>(node);
            }};
}

// A path the view's code finds by itself (later, or more than once), carrying a `W`.
template <class W>
constexpr UIBinding UINeed(std::string_view path, bool optional = false) {
    return {path, optional, &UIBindingDetail::Kind<W>, &UIBindingDetail::Carries<W>, nullptr};
}
