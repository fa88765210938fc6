// The cost of one physics step with 1,000 moving dynamic circles (some touching each other, the
// walls of their pen and one large trigger), and the heap allocations of a frame: per step in
// that scene, and per frame of an empty scene through the frame loop (both expected to be 0).

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/AllocCounter.h"

namespace {

using Engine::Physics2D;

constexpr float kDt = 0.02f;

struct Counter : Engine::Component {
    int Contacts = 0;
    void OnTriggerStay(Engine::Collider2D&) override { ++Contacts; }
    void OnTriggerBegin(Engine::Collider2D&) override { ++Contacts; }
    void OnCollisionBegin(const Engine::Collision2D&) override { ++Contacts; }
};

// `count` discs of radius 0.3 on a grid of 0.7 in a walled pen, bouncing without friction so the
// scene never settles; the pen lies inside one trigger, so every disc also has a trigger stay.
Counter* BuildPen(int count) {
    using Gobble::Test::MakeBox;
    using Gobble::Test::MakeDisc;
    const int side = 32;
    const float half = side * 0.7f * 0.5f + 1.0f;
    MakeBox("Bottom", {0, -half}, {2 * half + 2, 1});
    MakeBox("Top", {0, half}, {2 * half + 2, 1});
    MakeBox("Left", {-half, 0}, {1, 2 * half + 2});
    MakeBox("Right", {half, 0}, {1, 2 * half + 2});
    auto* zone = MakeBox("Zone", {0, 0}, {2 * half - 1, 2 * half - 1}, true)->AddComponent<Counter>();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < count; ++i) {
        const int row = i / side;
        const glm::vec2 p{-half + 1.5f + (i % side) * 0.7f, -half + 1.5f + static_cast<float>(row) * 0.7f};
        Engine::SceneObject* o = MakeDisc("Disc", p, 0.3f);
        o->GetComponent<Engine::RigidBody2D>()->SetVelocity({3.0f * next(), 3.0f * next()});
        auto* c = o->GetComponent<Engine::Collider2D>();
        c->SetBounciness(1.0f);
        c->SetFriction(0.0f);
    }
    return zone;
}

void BM_Step1000Circles(benchmark::State& state) {
    Engine::World::Clear();
    Physics2D::ResetSettings();
    Counter* zone = BuildPen(1000);
    for (int i = 0; i < 200; ++i) Physics2D::Simulate(kDt);  // settle buffers and pair counts
    const size_t before = Gobble::Test::AllocationCount();
    const int contactsBefore = zone->Contacts;
    for (auto _ : state) Physics2D::Simulate(kDt);
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(Gobble::Test::AllocationCount() - before) / steps;
    state.counters["zone stays/step"] = static_cast<double>(zone->Contacts - contactsBefore) / steps;
    state.counters["bodies"] = Physics2D::BodyCount();
    Engine::World::Clear();
    Physics2D::Simulate(kDt);
}
BENCHMARK(BM_Step1000Circles)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine::World::Clear();
    Engine::Application::Reset();
    Physics2D::Install();
    for (int i = 0; i < 10; ++i) Engine::Application::RunFrame(1.0f / 60.0f);
    const size_t before = Gobble::Test::AllocationCount();
    for (auto _ : state) Engine::Application::RunFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(Gobble::Test::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptySceneFrame);

}  // namespace

BENCHMARK_MAIN();
