// Fuzzes the physics settings loader: the input is "Settings/physics" as the engine loads it at
// start-up. The settings are parsed on their own, then applied to the world, where a few bodies on
// the named layers fall, touch and are ray cast for a few steps.
//
// Promises checked: nothing crashes; every problem is one error line naming the file and the
// field, and the count returned is the count logged; the collision matrix stays symmetric; the
// solver iterations stay within 1 to 100; layer names are unique.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody2D.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

constexpr const char* kFile = "Settings/physics.json";

void CheckSettings(const PhysicsSettings& s) {
    for (int a = 0; a < Layers::Count; ++a) {
        for (int b = 0; b < Layers::Count; ++b)
            GOBBLE_FUZZ_CHECK(s.Collide(a, b) == s.Collide(b, a), "asymmetric matrix");
        for (int b = 0; b < a; ++b) {
            const std::string& x = s.LayerNames[static_cast<size_t>(a)];
            GOBBLE_FUZZ_CHECK(x.empty() || x != s.LayerNames[static_cast<size_t>(b)], x);
        }
    }
    GOBBLE_FUZZ_CHECK(s.VelocityIterations >= 1 && s.VelocityIterations <= 100, "velocity iterations");
    GOBBLE_FUZZ_CHECK(s.PositionIterations >= 1 && s.PositionIterations <= 100, "position iterations");
}

// Two discs and a floor on the first named layers, stepped and ray cast.
void Simulate(const PhysicsSettings& s) {
    int layers[3] = {0, 0, 0};
    for (int i = 0, n = 0; i < Layers::Count && n < 3; ++i)
        if (!s.LayerNames[static_cast<size_t>(i)].empty()) layers[n++] = i;
    for (int i = 0; i < 2; ++i) {
        SceneObject* o = SceneObject::Create("Disc" + std::to_string(i));
        o->SetLayer(layers[i]);
        o->GetTransform().SetPosition({0.3f * static_cast<float>(i), 1.0f + static_cast<float>(i), 0.0f});
        o->AddComponent<RigidBody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    }
    SceneObject* floor = SceneObject::Create("Floor");
    floor->SetLayer(layers[2]);
    floor->AddComponent<BoxCollider2D>()->SetSize({10.0f, 1.0f});
    World::RunPendingStarts();
    for (int step = 0; step < 8; ++step) {
        Time::BeginFrame(0.02f);
        Physics2D::Simulate(0.02f);
    }
    RaycastHit2D hits[4];
    (void)Physics2D::Raycast({0.0f, 10.0f}, {0.0f, -1.0f}, 20.0f, Physics2D::AllLayers, hits, 4);
    const std::string& name = s.LayerNames[static_cast<size_t>(layers[0])];
    (void)Physics2D::Raycast({0.0f, 10.0f}, {0.0f, -1.0f}, 20.0f, Physics2D::GetMask({name}), hits, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        Gobble::Fuzz::Init();
        Physics2D::RegisterTypes();
        return Gobble::Fuzz::UseScratchAssets();
    }();
    const std::string_view text = Gobble::Fuzz::AsText(data, size);

    {
        LogCapture log;
        PhysicsSettings parsed;
        const int problems = PhysicsSettings::Parse(text, kFile, parsed);
        GOBBLE_FUZZ_CHECK(static_cast<size_t>(problems) == log.Errors().size(),
                          "problems counted and logged differ");
        for (const std::string& e : log.Errors())
            GOBBLE_FUZZ_CHECK(e.rfind(std::string(kFile) + ": ", 0) == 0, e);
        CheckSettings(parsed);
    }

    Gobble::Fuzz::WriteFile(root / kFile, text);
    Time::Reset();
    Physics2D::ResetSettings();
    (void)Physics2D::LoadSettings("Settings/physics");
    CheckSettings(Physics2D::Settings());
    Simulate(Physics2D::Settings());
    World::Clear();
    Physics2D::ResetSettings();
    Physics2D::Simulate(0.02f);  // lets the ends of the cleared contacts drain
    return 0;
}
