// Steady play allocates nothing per step: contact buffers and scratch space are reused.

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestFixture.h"
#include "tests/support/AllocCounter.h"

namespace Gobble::Test {
namespace {

using Engine::Physics2D;
using Engine::SceneObject;

// Counts allocations during 200 steps of bouncing discs and 100 frames of an empty scene. Both
// tests run a warm-up first, then open an AllocScope and expect zero. Counter tallies contact
// callbacks, which shows that the measured steps had contacts to handle.
struct Counter : Engine::Component {
    int Begins = 0, Stays = 0, Hits = 0;
    void OnTriggerBegin(Engine::Collider2D&) override { ++Begins; }
    void OnTriggerStay(Engine::Collider2D&) override { ++Stays; }
    void OnCollisionBegin(const Engine::Collision2D&) override { ++Hits; }
};

using AllocTest = PhysicsTest;

TEST_F(AllocTest, SteadyStepsWithContactsAllocateNothing) {
    // Fish bouncing inside a walled pen, all inside one large trigger.
    MakeBox("Bottom", {0, -6}, {14, 1});
    MakeBox("Top", {0, 6}, {14, 1});
    MakeBox("Left", {-6, 0}, {1, 14});
    MakeBox("Right", {6, 0}, {1, 14});
    auto* zone = MakeBox("Zone", {0, 0}, {11, 11}, true)->AddComponent<Counter>();
    Counter* fish = nullptr;
    for (int i = 0; i < 40; ++i) {
        const int row = i / 8;
        SceneObject* o =
            MakeDisc("Fish", {-4.5f + (i % 8) * 1.2f, -4.0f + static_cast<float>(row) * 1.6f}, 0.4f);
        auto* rb = o->GetComponent<Engine::RigidBody2D>();
        rb->SetVelocity({(i % 3) - 1.0f + 0.5f, (i % 5) - 2.0f + 0.25f});
        o->GetComponent<Engine::Collider2D>()->SetBounciness(1.0f);
        o->GetComponent<Engine::Collider2D>()->SetFriction(0.0f);
        fish = o->AddComponent<Counter>();
    }
    Steps(300);  // warm-up: buffers reach their size
    const int hitsBefore = fish->Hits + zone->Stays;
    AllocScope scope;
    Steps(200);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GT(fish->Hits + zone->Stays, hitsBefore);  // contacts kept happening
}

TEST_F(AllocTest, EmptySceneFrameAllocatesNothing) {
    Engine::Application::Reset();
    Physics2D::Install();
    // A frame of 0.02 s is long enough for one fixed step.
    for (int i = 0; i < 10; ++i) Engine::Application::RunFrame(0.02f);
    AllocScope scope;
    for (int i = 0; i < 100; ++i) Engine::Application::RunFrame(0.02f);
    EXPECT_EQ(scope.Count(), 0u);
}

// A level set up after a frame's last step (its creatures' colliders made then): the room the
// steps to come need for them is made before that frame ends, not in the next frame's step, which
// is already play.
TEST_F(AllocTest, CollidersMadeAfterAFramesStepsGrowNothingInTheNextStep) {
    Engine::Application::Reset();
    Physics2D::Install();
    const float fixed = Engine::Time::FixedDeltaTime();
    const auto field = [](const char* name, int count) {
        for (int i = 0; i < count; ++i) {
            const int row = i / 32;
            MakeDisc(name, {static_cast<float>(i % 32) * 3.0f, static_cast<float>(row) * 3.0f}, 0.5f);
        }
    };
    field("First", 64);  // the first level, made before a step
    for (int i = 0; i < 10; ++i) Engine::Application::RunFrame(fixed);
    // Ten times as many shapes, made once the frame's steps are done: a frame without a step
    // stands for the rest of that frame.
    field("Next", 640);
    Engine::Application::RunFrame(fixed * 0.25f);
    AllocScope scope(EHeapCalls::All);
    for (int i = 0; i < 10; ++i) Engine::Application::RunFrame(fixed);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace Gobble::Test
