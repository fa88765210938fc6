#pragma once
// Common set-up for the physics tests: a clean world and default settings per test, and a
// component that writes down every contact callback it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/PhysicsScene.h"

namespace Gobble::Test {

// Notes "<object> begin|stay|hit <other object>" for each callback, and keeps the last collision.
struct ContactLog : Engine::Component {
    std::vector<std::string>* Out = nullptr;
    Engine::Collision2D Last;
    int Collisions = 0;
    void Note(const char* what, const Engine::Collider2D& other) {
        if (Out) Out->push_back(GetSceneObject().Name() + " " + what + " " + other.GetSceneObject().Name());
    }
    void OnTriggerBegin(Engine::Collider2D& other) override { Note("begin", other); }
    void OnTriggerStay(Engine::Collider2D& other) override { Note("stay", other); }
    void OnCollisionBegin(const Engine::Collision2D& c) override {
        Last = c;
        ++Collisions;
        Note("hit", *c.OtherCollider);
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        Engine::Physics2D::ResetSettings();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Physics2D::ResetSettings();
        Engine::Physics2D::Simulate(kDt);  // lets the ends of the cleared contacts drain
    }

    static constexpr float kDt = 0.02f;
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Physics2D::Simulate(kDt);
    }
    ContactLog* Listen(Engine::SceneObject* o) {
        auto* log = o->AddComponent<ContactLog>();
        log->Out = &events;
        return log;
    }
    // Events since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace Gobble::Test
