#pragma once
// A level in steady play with many spawned enemies, for frame benchmarks and steady-play tests.
// The creature-test level (tests/support/UnitsLevel.h) on a large map with the project's layer
// matrix, a distance-activation manager and a grid of spawners, each keeping a few copies of a
// creature template (tests/fixtures/GameFrame/Prefabs/Enemy) alive with one of the shipped tree
// assets: wanderers, schoolers, shy fish and predators. Map area grows with the enemy count, so
// the density (and with it the share of enemies in contact) stays that of a real level.
//
// Build() loads the content, starts the level, lets every spawner fill (placing each new unit at a
// random point of its spawner's cell and giving it a random heading) and runs warm-up frames, so
// the fade-ins are over and every tree has run. Meanwhile the player waits at the centre of the
// map, lighter than every enemy: nothing is eaten and the enemy count stays put. Its weight and
// mouth from the description apply once the field is built.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderTypes.h"
#include "game/behaviours/EnemyTypes.h"
#include "game/spawn/SpawnTypes.h"
#include "game/spawn/Spawner_FixedRotation.h"
#include "game/units/DistanceActiveManager.h"
#include "tests/support/UnitsLevel.h"

namespace Gobble::Test {

struct EnemyFieldDesc {
    int EnemyCount = 200;
    float AreaPerEnemy = 60.0f;  // map area per enemy, units²: a shipped level has about 60
    int UnitsPerSpawner = 10;
    int WarmUpFrames = 150;  // 3 s at the fixed step: fade-ins done, trees past their first moves
    uint32_t Seed = 1;
    // 0: the player starts at the level's weight, lighter than every enemy; above the fish's
    // weight (20) it can eat them (predators weigh 100).
    int32_t PlayerWeight = 0;
    float EatRadius = 0.0f;   // > 0: the eat trigger's radius (as the magnet skill enlarges it)
    std::string AssetRoot;    // the game's assets (the trees)
    std::string FixtureRoot;  // tests/fixtures (the creature templates)
};

// One body as the simulation holds it, for rebuilding the same bodies elsewhere.
struct BodySnapshot {
    struct Circle {
        glm::vec2 Center{0.0f};  // relative to the body, world units
        float Radius = 0.0f;
        bool Sensor = false;
    };
    bool Dynamic = true;
    glm::vec2 Position{0.0f};
    glm::vec2 Velocity{0.0f};
    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.0f;
    bool FreezeRotation = false;
    std::vector<Circle> Circles;
};

class EnemyField : public UnitsLevel {
public:
    // False (with the reason in Error) when content is missing or the spawners did not fill.
    bool Build(const EnemyFieldDesc& desc) {
        Open();
        Engine::Physics2D::RegisterTypes();
        Engine::RegisterRenderTypes();
        GameLogic::RegisterEnemyTypes();
        GameLogic::RegisterWorldTypes();
        Engine::Random::Seed(desc.Seed);
        ProjectLayerMatrix();
        if (!LoadContent(desc)) return false;

        const float area = static_cast<float>(desc.EnemyCount) * desc.AreaPerEnemy;
        const float width = std::sqrt(area * 16.0f / 9.0f);
        const float height = area / width;
        map = Engine::Rect(-width * 0.5f, -height * 0.5f, width, height);
        BuildLevel({{0, 1.0f, 0, 10.0f, map}, {100000, 2.0f, 1, 20.0f, map}});
        goal->GoalWeight = 1000000;
        auto* dam = Engine::SceneObject::Create("DistanceActive")->AddComponent<DistanceActiveManager>();
        dam->Initialize();
        AddSpawners(desc);
        InitLevel();
        StartLevel();
        _rng.seed(desc.Seed);
        std::vector<size_t> placed(spawners.size(), 0);
        for (int frame = 0; frame <= desc.UnitsPerSpawner + 2 && SpawnedCount() < desc.EnemyCount; ++frame) {
            Frames(1);
            PlaceNewUnits(_rng, placed);
        }
        if (SpawnedCount() != desc.EnemyCount) return Fail("the spawners did not fill");
        Frames(desc.WarmUpFrames);
        if (ActiveEnemies() != desc.EnemyCount) return Fail("not every spawned enemy is in play");
        // Only now may the player eat: heavier from the start, it would swallow the fish that fill
        // and swim around it during the warm-up, and a packed field puts many within reach.
        if (desc.PlayerWeight > 0) {
            player->CurWeight = desc.PlayerWeight;
            player->OnWeightChange.Invoke(player->CurWeight);
        }
        if (desc.EatRadius > 0.0f)
            if (Engine::Transform* trigger = player->EatTrigger.Get())
                if (auto* disc = trigger->GetSceneObject().GetComponent<Engine::CircleCollider2D>())
                    disc->SetRadius(desc.EatRadius);
        return true;
    }

    // The level cleared and the content released.
    void Close() {
        spawners.clear();
        UnitsLevel::Close();
        _trees.clear();
        _fish.reset();
        _predator.reset();
        Engine::Resources::ReleaseAll();
    }

    // Frames with the player swimming: the finger drags toward a point of the map until the player
    // is near it, then toward the next one (random, from the field's seed), so the player roams the
    // whole map through the enemies as a playing child would.
    void Swim(int frames) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < frames; ++i) {
            const glm::vec2 p(player->GetTransform().Position());
            if (!_hasTarget || glm::distance(p, _swimTarget) < 2.0f) {
                _swimTarget = glm::vec2(map.X, map.Y) + map.Size() * glm::vec2(unit(_rng), unit(_rng));
                _hasTarget = true;
            }
            player->OnPointerMove(_swimTarget - p);
            Frames(1);
        }
    }

    // Spawned enemies in play: alive, not being eaten, active on the layer and by distance.
    int ActiveEnemies() const {
        int n = 0;
        for (const GameLogic::UnitSpawnerBase* s : spawners)
            for (const auto& h : s->LiveUnits()) {
                GameLogic::Units::Enemy* e = h.Get();
                if (e && !e->IsDead && !e->IsBeingEat && e->GetEnemyLayer().IsActive()) ++n;
            }
        return n;
    }

    int SpawnedCount() const {
        size_t n = 0;
        for (const GameLogic::UnitSpawnerBase* s : spawners) n += s->LiveUnits().size();
        return static_cast<int>(n);
    }

    // Every body in the simulation with its circles (the scene has no other shapes).
    static std::vector<BodySnapshot> SnapshotBodies() {
        std::vector<BodySnapshot> out;
        std::vector<Engine::RigidBody2D*> bodies;
        for (Engine::Component* c : Engine::World::Components()) {
            auto* rb = dynamic_cast<Engine::RigidBody2D*>(c);
            if (!rb || !rb->IsActiveAndEnabled() || !rb->Simulated()) continue;
            bodies.push_back(rb);
            BodySnapshot s;
            s.Dynamic = rb->BodyType() == Engine::EBodyType2D::Dynamic;
            s.Position = rb->Position();
            s.Velocity = rb->Velocity();
            s.Mass = rb->Mass();
            s.Drag = rb->Drag();
            s.AngularDrag = rb->AngularDrag();
            s.FreezeRotation = rb->FreezeRotation();
            out.push_back(s);
        }
        for (Engine::Component* c : Engine::World::Components()) {
            auto* circle = dynamic_cast<Engine::CircleCollider2D*>(c);
            if (!circle || !circle->IsActiveAndEnabled()) continue;
            const auto it = std::find(bodies.begin(), bodies.end(), circle->AttachedRigidbody());
            if (it == bodies.end()) continue;
            BodySnapshot& s = out[static_cast<size_t>(it - bodies.begin())];
            const Engine::Transform& t = circle->GetTransform();
            const glm::vec3 scale = t.LossyScale();
            const float k = std::max(std::abs(scale.x), std::abs(scale.y));
            const glm::vec2 center = glm::vec2(t.Position()) + circle->Offset() * k - s.Position;
            s.Circles.push_back({center, circle->Radius() * k, circle->IsTrigger()});
        }
        return out;
    }

    std::vector<GameLogic::UnitSpawnerBase*> spawners;
    Engine::Rect map;
    std::string Error;

private:
    bool Fail(std::string why) {
        Error = std::move(why);
        return false;
    }

    // As the project's settings: the player meets the level's creatures, creatures meet each other,
    // swallowed and hidden ones meet nothing.
    static void ProjectLayerMatrix() {
        for (int a = 0; a < Engine::Layers::Count; ++a)
            for (int b = a; b < Engine::Layers::Count; ++b) Engine::Physics2D::SetLayerCollision(a, b, false);
        Engine::Physics2D::SetLayerCollision(0, 0, true);
        Engine::Physics2D::SetLayerCollision(kLayerPlayer, kLayerLevelObj, true);
        Engine::Physics2D::SetLayerCollision(kLayerLevelObj, kLayerLevelObj, true);
    }

    bool LoadContent(const EnemyFieldDesc& desc) {
        Engine::Resources::SetRoot(desc.AssetRoot);
        for (const char* name : {"Trees/Wanderer", "Trees/Schooler", "Trees/ShyFish", "Trees/Predator"}) {
            auto asset = Engine::Resources::Load<::BT::TreeInfo>(name);
            if (!asset) return Fail(std::string("missing tree ") + name);
            _trees.push_back(asset);
        }
        Engine::Resources::SetRoot(desc.FixtureRoot + "/GameFrame");
        _fish = Engine::Resources::Load<Engine::TemplateAsset>("Prefabs/Enemy/Fish");
        _predator = Engine::Resources::Load<Engine::TemplateAsset>("Prefabs/Enemy/Predator");
        if (!_fish || !_predator) return Fail("missing creature templates");
        return true;
    }

    // In every ten spawners: four of wanderers, two of schoolers, three of shy fish, one of predators.
    void AddSpawners(const EnemyFieldDesc& desc) {
        const int count = (desc.EnemyCount + desc.UnitsPerSpawner - 1) / desc.UnitsPerSpawner;
        _cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * 16.0f / 9.0f))));
        const int rows = (count + _cols - 1) / _cols;
        _cell = {map.Width / static_cast<float>(_cols), map.Height / static_cast<float>(rows)};
        static constexpr int kKind[10] = {0, 1, 2, 0, 3, 2, 0, 1, 2, 0};
        int left = desc.EnemyCount;
        for (int i = 0; i < count; ++i) {
            const int kind = kKind[i % 10];
            const bool predator = kind == 3;
            Engine::SceneObject* o =
                Engine::SceneObject::Create("Spawner" + std::to_string(i), &container->GetTransform());
            o->GetTransform().SetLocalPosition({CellMin(i) + _cell * 0.5f, 0.0f});
            auto* s = o->AddComponent<GameLogic::Spawner_FixedRotation>();
            s->ActiveLayer = {0, 1};
            s->MaxUnitCount = std::min(left, desc.UnitsPerSpawner);
            left -= s->MaxUnitCount;
            s->Interval = 0.0f;  // one unit per frame until full
            s->UnitPrefab = predator ? _predator : _fish;
            s->BehaviorAsset = _trees[static_cast<size_t>(kind)];
            s->UnitScale = predator ? 1.2f : 0.5f;
            s->MoveSpeed = predator ? 2.2f : 1.6f;
            s->RotSpeed = predator ? 3.0f : 4.0f;
            s->UnitWeight = predator ? 100 : 20;  // the player starts at 10
            s->UnitEatWeight = predator ? 20 : 2;
            s->UnitRotation = static_cast<float>(i * 37 % 360);
            s->UnitColors = {Engine::Color(1, 0.6f, 0.4f), Engine::Color(0.6f, 0.9f, 1)};
            spawners.push_back(s);
        }
    }

    glm::vec2 CellMin(int i) const {
        return {map.X + static_cast<float>(i % _cols) * _cell.x,
                map.Y + static_cast<float>(i / _cols) * _cell.y};
    }

    // A new unit comes out at its spawner's point; spread it over the cell, heading anywhere.
    void PlaceNewUnits(std::mt19937& rng, std::vector<size_t>& placed) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (size_t i = 0; i < spawners.size(); ++i) {
            const auto& units = spawners[i]->LiveUnits();
            for (; placed[i] < units.size(); ++placed[i]) {
                GameLogic::Units::Enemy* e = units[placed[i]].Get();
                Engine::RigidBody2D* body = e ? e->Rigid2D.Get() : nullptr;
                if (!body) continue;
                const glm::vec2 p = CellMin(static_cast<int>(i)) + _cell * glm::vec2(unit(rng), unit(rng));
                const float heading = unit(rng) * 6.2831853f;
                body->SetPosition(p);
                body->SetVelocity(glm::vec2(std::cos(heading), std::sin(heading)) * e->MoveSpeed);
            }
        }
    }

    std::vector<std::shared_ptr<::BT::TreeInfo>> _trees;
    std::shared_ptr<Engine::TemplateAsset> _fish;
    std::shared_ptr<Engine::TemplateAsset> _predator;
    std::mt19937 _rng;
    glm::vec2 _swimTarget{0.0f};
    bool _hasTarget = false;
    int _cols = 1;
    glm::vec2 _cell{1.0f};
};

}  // namespace Gobble::Test
