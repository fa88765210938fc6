#pragma once
// The creature test level plus what spawners and the distance activation need: an enemy template
// asset (body, disc, model with one sprite), spawner makers and a distance-activation manager
// wired to the level manager. Frames run at 0.25 s, exact in binary, so spawn timers land on
// predictable frames.

#include <memory>
#include <string>

#include "engine/core/Serialization.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderTypes.h"
#include "game/behaviours/EnemyTypes.h"
#include "game/spawn/SpawnTypes.h"
#include "game/spawn/UnitSpawnerBase.h"
#include "game/units/DistanceActiveManager.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {

class SpawnFixture : public UnitsFixture {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        UnitsFixture::SetUp();
        Engine::Physics2D::RegisterTypes();
        Engine::RegisterRenderTypes();
        GameLogic::RegisterEnemyTypes();
        GameLogic::RegisterWorldTypes();
        Engine::Random::Seed(7);
        fishTemplate = std::make_shared<Engine::TemplateAsset>(FishJson(), "SpawnTest/Fish");
    }

    static Engine::Json FishJson() {
        return Engine::Json::parse(R"({
          "name": "Fish",
          "layer": 9,
          "components": [
            {"type": "Engine.RigidBody2D", "fields": {"BodyType": "Kinematic"}},
            {"type": "Engine.CircleCollider2D", "fields": {"Radius": 0.3}},
            {"type": "GameLogic.Units.Enemy", "fields": {"Renderer": {"ref": "Model"}, "Weight": 1}}
          ],
          "children": [
            {"name": "Model",
             "components": [{"type": "GameLogic.Units.UnitModel",
                             "fields": {"SpriteArr": [{"ref": "Model/Sprite"}]}}],
             "children": [{"name": "Sprite", "components": [{"type": "Engine.SpriteRenderer"}]}]}
          ]
        })");
    }

    // A spawner of the fish template with the fixture's tree, created with the level (before init).
    template <class S>
    S* AddSpawner(glm::vec2 pos, glm::ivec2 range, int maxCount, float interval) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Spawner", &container->GetTransform());
        o->GetTransform().SetLocalPosition({pos, 0.0f});
        S* s = o->template AddComponent<S>();
        s->ActiveLayer = range;
        s->MaxUnitCount = maxCount;
        s->Interval = interval;
        s->UnitPrefab = fishTemplate;
        s->BehaviorAsset = tree;
        s->UnitColors = {Engine::Color(1, 0, 0), Engine::Color(0, 1, 0), Engine::Color(0, 0, 1)};
        return s;
    }

    // The manager as the level manager's start-up makes it: following level start and completion.
    DistanceActiveManager* AddDistanceActivation() {
        auto* dam = Engine::SceneObject::Create("DistanceActive")->AddComponent<DistanceActiveManager>();
        dam->Initialize();
        return dam;
    }

    void Weigh(int32_t w) {
        player->CurWeight = w;
        player->OnWeightChange.Invoke(w);
    }
    // Level completion as the level manager runs it: the event, then the container's teardown.
    void CompleteLevel() {
        lm->OnLevelComplete.Invoke();
        container->UnInit();
    }

    static void Steps(int n) { Frames(n, kFrame); }

    std::shared_ptr<Engine::TemplateAsset> fishTemplate;
};

}  // namespace UnitsTest
