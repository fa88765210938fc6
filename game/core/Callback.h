#pragma once
// Listener callbacks with identity: a callback is a target object plus a function chosen at compile
// time, so one made anew from the same object and member function compares equal to the first one.
// That is how listeners and timers unregister. Lambdas have no such identity and are not accepted.
//
//   auto cb = Extend::Event::MakeCallback<&LevelUI::OnChooseLevel>(this);   // Callback<uint32_t>
//   auto cb = Extend::Event::Callback<std::string>::Bind<&TestUI::OnText>(this);
//   auto cb = Extend::Event::Callback<>::Bind<&FreeFunction>();
//
// A target derived from Engine::Object is remembered by its weak slot as well: once that object is
// gone, calling the callback does nothing instead of touching freed memory.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace Extend::Event {

namespace Detail {

// The text of one template argument inside the compiler's signature text, e.g. "&A::Foo::Bar" out of
// "const char* F() [with auto M = &A::Foo::Bar]" (GCC) or "const char *F() [M = &A::Foo::Bar]" (Clang).
constexpr std::string_view TemplateArgText(std::string_view pretty, std::string_view key) {
    const size_t open = pretty.find('[');
    if (open == std::string_view::npos) return {};
    size_t start = pretty.find(key, open);
    if (start == std::string_view::npos) return {};
    start += key.size();
    const size_t end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

template <class T>
constexpr std::string_view TypeNameOf() {
    return TemplateArgText(__PRETTY_FUNCTION__, "T = ");
}

// The bare function name: "Bar" out of "&A::Foo::Bar".
template <auto F>
constexpr std::string_view FunctionNameOf() {
    std::string_view text = TemplateArgText(__PRETTY_FUNCTION__, "F = ");
    if (!text.empty() && text.front() == '&') text.remove_prefix(1);
    const size_t sep = text.rfind("::");
    return sep == std::string_view::npos ? text : text.substr(sep + 2);
}

template <class T>
struct MemberClassOf;
template <class R, class C>
struct MemberClassOf<R C::*> {
    using Type = C;
};

template <class F>
struct ParamsOf;
// The argument is a list of qualifiers, not an expression.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define GOBBLE_CALLBACK_PARAMS(QUALIFIERS)              \
    template <class R, class C, class... Ps>            \
    struct ParamsOf<R (C::*)(Ps...) QUALIFIERS> {       \
        template <template <class...> class Into>       \
        using Apply = Into<std::remove_cvref_t<Ps>...>; \
    };
GOBBLE_CALLBACK_PARAMS()
GOBBLE_CALLBACK_PARAMS(const)
GOBBLE_CALLBACK_PARAMS(noexcept)
GOBBLE_CALLBACK_PARAMS(const noexcept)
#undef GOBBLE_CALLBACK_PARAMS
// NOLINTEND(bugprone-macro-parentheses)
template <class R, class... Ps>
struct ParamsOf<R (*)(Ps...)> {
    template <template <class...> class Into>
    using Apply = Into<std::remove_cvref_t<Ps>...>;
};
template <class R, class... Ps>
struct ParamsOf<R (*)(Ps...) noexcept> : ParamsOf<R (*)(Ps...)> {};

// One tag object per argument-type list; its address is the signature a delivery matches exactly.
template <class... Args>
struct SignatureTag {
    static constexpr char Id = 0;
};

}  // namespace Detail

// The argument-type-independent part of every callback, so lists may hold callbacks of any arity.
class CallbackBase {
public:
    // What one bound function is: one static record per function and signature, so its address
    // identifies the function.
    struct Desc {
        const void* Signature = nullptr;
        std::string_view MethodName;
        std::string_view TargetType;  // the target's class, "A::Foo"; empty for free functions
        bool HasTarget = false;
    };

    constexpr CallbackBase() = default;

    explicit operator bool() const { return _desc != nullptr; }
    void* Target() const { return _target; }
    const void* Signature() const { return _desc ? _desc->Signature : nullptr; }
    std::string_view MethodName() const { return _desc ? _desc->MethodName : std::string_view{}; }
    // The target's class with "." between namespaces ("GameLogic.LevelUI"); empty without a target.
    std::string TargetName() const;
    // False once a target derived from Engine::Object has been destroyed; true for other targets.
    bool IsTargetAlive() const;

    // Same function on the same object.
    friend bool operator==(const CallbackBase& a, const CallbackBase& b) {
        return a._target == b._target && a._desc == b._desc;
    }

protected:
    using ErasedInvoke = void (*)();

    void* _target = nullptr;
    const Desc* _desc = nullptr;
    ErasedInvoke _invoke = nullptr;  // the typed invoker of the matching Callback<Args...>
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0: the target is not an Engine::Object (or there is none)
};

template <class... Args>
class Callback : public CallbackBase {
    using InvokeFn = void (*)(void*, const Args&...);

    template <auto Method, class... A>
    struct MemberThunk {
        using Class = typename Detail::MemberClassOf<decltype(Method)>::Type;
        static void Invoke(void* target, const A&... args) {
            (static_cast<Class*>(target)->*Method)(args...);
        }
        static constexpr Desc Info{&Detail::SignatureTag<A...>::Id, Detail::FunctionNameOf<Method>(),
                                   Detail::TypeNameOf<std::remove_cv_t<Class>>(), true};
    };

    template <auto Function, class... A>
    struct FreeThunk {
        static void Invoke(void*, const A&... args) { Function(args...); }
        static constexpr Desc Info{
            &Detail::SignatureTag<A...>::Id, Detail::FunctionNameOf<Function>(), {}, false};
    };

public:
    constexpr Callback() = default;

    // `Method` is a member function pointer callable with Args; a null target gives an empty callback.
    template <auto Method, class C>
    static Callback Bind(C* target) {
        using Thunk = MemberThunk<Method, Args...>;
        using Class = typename Thunk::Class;
        static_assert(std::is_base_of_v<std::remove_cv_t<Class>, std::remove_cv_t<C>>,
                      "the target must be an object of the method's class");
        Callback cb;
        if (!target) return cb;
        Class* object = target;  // canonical pointer: the same object through any base compares equal
        cb._target = const_cast<void*>(static_cast<const void*>(object));
        cb._desc = &Thunk::Info;
        cb._invoke = reinterpret_cast<ErasedInvoke>(&Thunk::Invoke);
        if constexpr (std::is_base_of_v<Engine::Object, std::remove_cv_t<Class>>) {
            const Engine::Object* asObject = object;
            cb._slot = asObject->SlotIndex();
            cb._generation = asObject->SlotGeneration();
        }
        return cb;
    }

    // `Function` is a free (or static member) function callable with Args.
    template <auto Function>
    static Callback Bind() {
        using Thunk = FreeThunk<Function, Args...>;
        Callback cb;
        cb._desc = &Thunk::Info;
        cb._invoke = reinterpret_cast<ErasedInvoke>(&Thunk::Invoke);
        return cb;
    }

    // The typed view of `base`, or an empty callback when its argument types differ from Args.
    static Callback From(const CallbackBase& base) {
        Callback cb;
        if (base.Signature() == SignatureId()) static_cast<CallbackBase&>(cb) = base;
        return cb;
    }

    static const void* SignatureId() { return &Detail::SignatureTag<Args...>::Id; }

    // Does nothing when empty or when the target object is gone.
    void operator()(const Args&... args) const {
        if (!_invoke || !IsTargetAlive()) return;
        reinterpret_cast<InvokeFn>(_invoke)(_target, args...);
    }
};

// A callback whose argument types are the method's parameter types without const and reference.
template <auto Method, class C>
auto MakeCallback(C* target) {
    return Detail::ParamsOf<decltype(Method)>::template Apply<Callback>::template Bind<Method>(target);
}

template <auto Function>
auto MakeCallback() {
    return Detail::ParamsOf<decltype(Function)>::template Apply<Callback>::template Bind<Function>();
}

// Declared for network message handlers; nothing in the game uses it.
using Callback_NetMessage_Handle = Callback<std::any>;

}  // namespace Extend::Event
