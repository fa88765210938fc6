/*
 * Binds functions to objects as small comparable values and checks their equality, calls, names
 * and behaviour once the target is gone. MakeCallback deduces the argument types from the
 * function, while Callback::Bind has them spelled out, and both must give equal results. Equality
 * matters because a listener is removed by a callback made anew. The fixtures sit in a named
 * namespace because the reported target name includes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/Callback.h"

namespace CallbackFixtures {

struct Listener {
    int Calls = 0;
    int Last = 0;
    void OnValue(int v) {
        ++Calls;
        Last = v;
    }
    // Has the same signature as OnValue, so only the function itself can tell the two callbacks
    // apart.
    void OnOther(int v) { Last = -v; }
    void OnText(const std::string& s) { Last = static_cast<int>(s.size()); }
    void OnPing() const {}
};

struct Base {
    int Calls = 0;
    void OnPing() { ++Calls; }
};
struct Other {
    int Pad = 0;
};
// Base comes second, after a base with data, so a pointer to the Base part normally differs from
// the pointer to the whole object.
struct Derived : Other, Base {};

// Lives in the engine's object table, so callbacks notice when it is gone.
struct SceneListener : Engine::Object {
    int Calls = 0;
    void OnPing() { ++Calls; }
};

int freeCalls = 0;
void FreePing() { ++freeCalls; }

}  // namespace CallbackFixtures

namespace {

using namespace CallbackFixtures;
using Extend::Event::Callback;
using Extend::Event::MakeCallback;

TEST(Callback, EqualWhenSameFunctionOnSameObject) {
    Listener a, b;
    const auto first = MakeCallback<&Listener::OnValue>(&a);
    EXPECT_EQ(first, MakeCallback<&Listener::OnValue>(&a));  // made anew, still equal
    EXPECT_EQ(first, Callback<int>::Bind<&Listener::OnValue>(&a));
    EXPECT_NE(first, MakeCallback<&Listener::OnValue>(&b));
    EXPECT_NE(first, MakeCallback<&Listener::OnOther>(&a));
    EXPECT_NE(first, Callback<int>());
    EXPECT_EQ(Callback<>::Bind<&FreePing>(), MakeCallback<&FreePing>());
}

TEST(Callback, SameObjectThroughAnyBaseIsEqual) {
    Derived d;
    Base* asBase = &d;
    // The pointer has to be converted to Base before it is stored, or the two callbacks would hold
    // different addresses and compare unequal.
    const auto viaDerived = Callback<>::Bind<&Base::OnPing>(&d);
    EXPECT_EQ(viaDerived, Callback<>::Bind<&Base::OnPing>(asBase));
    viaDerived();
    EXPECT_EQ(d.Calls, 1);
}

TEST(Callback, CallsWithArgumentsAndDeducesDecayedTypes) {
    Listener l;
    auto text = MakeCallback<&Listener::OnText>(&l);
    // The method takes a const reference, but the callback type is named by the plain value type.
    static_assert(std::is_same_v<decltype(text), Callback<std::string>>);
    text(std::string("abcd"));
    EXPECT_EQ(l.Last, 4);
    static_assert(std::is_same_v<decltype(MakeCallback<&Listener::OnPing>(&l)), Callback<>>);
}

TEST(Callback, NamesTargetClassAndMethod) {
    Listener l;
    const auto cb = MakeCallback<&Listener::OnValue>(&l);
    // Namespace and class are joined by a dot, not by the C++ double colon.
    EXPECT_EQ(cb.TargetName(), "CallbackFixtures.Listener");
    EXPECT_EQ(cb.MethodName(), "OnValue");
    const auto free = MakeCallback<&FreePing>();
    EXPECT_EQ(free.TargetName(), "");
    EXPECT_EQ(free.MethodName(), "FreePing");
}

TEST(Callback, EmptyAndNullTargetDoNothing) {
    Callback<int>()(3);
    Listener* none = nullptr;
    // A member function bound to null counts as empty, so the call below must not reach OnValue.
    const auto cb = MakeCallback<&Listener::OnValue>(none);
    EXPECT_FALSE(cb);
    cb(3);
}

TEST(Callback, DestroyedEngineObjectIsNotCalled) {
    auto target = std::make_unique<SceneListener>();
    const auto cb = MakeCallback<&SceneListener::OnPing>(target.get());
    cb();
    EXPECT_EQ(target->Calls, 1);
    EXPECT_TRUE(cb.IsTargetAlive());
    // The callback does not own its target, so this destroys the object while the callback still
    // refers to it.
    target.reset();
    EXPECT_FALSE(cb.IsTargetAlive());
    cb();  // would touch freed memory if it ran
}

TEST(Callback, TypedViewOnlyForTheSameSignature) {
    Listener l;
    // The base type no longer shows the signature at compile time. From has to check it at run
    // time and gives an empty callback on a mismatch, even between int and float.
    const Extend::Event::CallbackBase base = MakeCallback<&Listener::OnValue>(&l);
    EXPECT_TRUE(Callback<int>::From(base));
    EXPECT_FALSE(Callback<float>::From(base));
    EXPECT_FALSE(Callback<>::From(base));
    Callback<int>::From(base)(9);
    EXPECT_EQ(l.Last, 9);
}

}  // namespace
