/*
 * Runs unit spawners through whole levels: build, add a spawner, initialise, start, then step
 * frames and watch the live units, the pool and the level container. A frame lasts 0.25 s, so an
 * interval of 1 s is four frames, and the first spawn falls in the first frame after the start.
 * Spawner settings are written before InitLevel, which prepares the pool and may adjust some of
 * them. A unit's death returns it to its spawner's pool and frees a place. Handles are kept where
 * a test must tell a pooled unit from a destroyed one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "game/bt/BTTree.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/level/GameObjPool.h"
#include "game/spawn/Spawner_FixedRotation.h"
#include "game/spawn/Spawner_OutSightPoint.h"
#include "game/spawn/Spawner_Path.h"
#include "tests/support/SpawnFixture.h"

namespace UnitsTest {
namespace {

using Engine::Handle;
using Engine::SceneObject;

class SpawnerTest : public SpawnFixture {
protected:
    // Runs `frames` frames and returns the frames (1-based) after which the live count had grown.
    static std::vector<int> SpawnFrames(const UnitSpawnerBase& s, int frames) {
        std::vector<int> at;
        for (int i = 1; i <= frames; ++i) {
            // Comparing the count around one frame records growth, not the number of units: two
            // spawns in a frame give one entry, and a death in the same frame would hide a spawn.
            const size_t before = s.LiveUnits().size();
            Steps(1);
            if (s.LiveUnits().size() > before) at.push_back(i);
        }
        return at;
    }
    static size_t IdleInPool(const UnitSpawnerBase& s) {
        // A spawner without a pool counts as 0, so this result does not tell a missing pool from
        // an empty one.
        return s.UnitPool() ? s.UnitPool()->IdleCount() : 0;
    }
};

TEST_F(SpawnerTest, TimerSpawnsOnTheNextFrameThenEveryIntervalUpToTheMaximum) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 3, 2.0f);
    InitLevel();
    EXPECT_EQ(IdleInPool(*s), 3u);  // the pool is filled at level init
    EXPECT_FALSE(s->IsSpawning());
    StartLevel();

    // 2 s are 8 frames: spawns after frames 1, 9 and 17, then the spawner is full.
    EXPECT_EQ(SpawnFrames(*s, 24), (std::vector<int>{1, 9, 17}));
    EXPECT_EQ(s->LiveUnits().size(), 3u);
    EXPECT_FLOAT_EQ(s->SpawnTimeFactor(), 2.0f);  // the countdown waits while full

    // A death frees a place; the countdown goes on from where it stopped, also while paused.
    GameManagerTestAccess::Set(true, true, true);
    s->LiveUnits().front()->SetDead();
    EXPECT_EQ(s->LiveUnits().size(), 2u);
    // The countdown stood at the full 2 s, so the replacement comes after 2 / 0.25 = 8 frames. The
    // other four frames add nothing because the spawner is full again.
    EXPECT_EQ(SpawnFrames(*s, 12), (std::vector<int>{8}));
    EXPECT_EQ(s->LiveUnits().size(), 3u);
    EXPECT_EQ(container->Units.size(), 3u);
}

TEST_F(SpawnerTest, NoLimitWithMaxCountZero) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 0, 1.0f);
    InitLevel();
    EXPECT_EQ(IdleInPool(*s), 0u);  // copies are made as they are asked for
    StartLevel();
    // 25 frames at one spawn per four frames: units appear after frames 1, 5, 9, 13, 17, 21 and
    // 25, which makes seven.
    Steps(4 * 6 + 1);
    EXPECT_EQ(s->LiveUnits().size(), 7u);
}

TEST_F(SpawnerTest, SpawnerOnLaterLayersWaitsThenItsUnitsRetireAndNoneFollow) {
    BuildLevel();  // thresholds 0, 20, 40, 60
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {2, 2}, 2, 1.0f);
    InitLevel();
    StartLevel();
    Steps(8);
    Weigh(20);  // layer 1
    Steps(8);
    EXPECT_TRUE(s->LiveUnits().empty());

    Weigh(40);  // layer 2
    Steps(8);
    ASSERT_EQ(s->LiveUnits().size(), 2u);
    // Copied because the spawner drops retired units from its own list, while the checks below
    // still need them.
    std::vector<Handle<Enemy>> units = s->LiveUnits();
    for (const auto& u : units) EXPECT_EQ(u->GetSceneObject().Layer(), kLayerLevelObj);  // faded in

    Weigh(60);  // layer 3 = y + 1
    // Spawning stops as soon as the layer is passed, although the two units are still live and
    // fading.
    EXPECT_FALSE(s->IsSpawning());
    Steps(2);  // half of the 1 s fade-out
    EXPECT_EQ(s->LiveUnits().size(), 2u);
    EXPECT_GT(units[0]->Renderer->SpriteArr[0]->Color.A, 0.0f);
    // Five frames in all are 1.25 s, just past the 1 s fade, so both units have been returned by
    // now.
    Steps(3);
    EXPECT_TRUE(s->LiveUnits().empty());
    for (const auto& u : units) {
        ASSERT_TRUE(u.IsAlive());  // pooled, not destroyed
        EXPECT_TRUE(u->IsDead);
        EXPECT_EQ(u->GetSceneObject().Layer(), kLayerHide);
        EXPECT_FALSE(u->GetSceneObject().ActiveInHierarchy());
    }
    EXPECT_EQ(IdleInPool(*s), 2u);
    EXPECT_TRUE(container->Units.empty());
    // Four more intervals pass with two idle units in the pool, so it is the layer range that
    // holds the spawner back, not a lack of units.
    Steps(16);
    EXPECT_TRUE(s->LiveUnits().empty());
}

TEST_F(SpawnerTest, OutOfSightPointKeepsOneUnitAndSpawnsOnlyWhileThePlayerIsFar) {
    BuildLevel();  // layer 0 camera size 10: active distance 15
    AddDistanceActivation();
    auto* s = AddSpawner<Spawner_OutSightPoint>({10, 0}, {0, 3}, 5, 1.0f);
    s->Attack = 4;
    InitLevel();
    // The maximum of 5 given above is replaced by 1 at level init, and the interval of 1 s by a
    // value drawn between 1 s and 2 s.
    EXPECT_EQ(s->MaxUnitCount, 1);
    EXPECT_GE(s->Interval, 1.0f);
    EXPECT_LE(s->Interval, 2.0f);
    StartLevel();

    // The first spawn of the level is not checked: the player at the origin sees the point.
    Steps(1);
    ASSERT_EQ(s->LiveUnits().size(), 1u);
    EXPECT_EQ(s->LiveUnits()[0]->Attack, 4);
    // 3 s exceed the longest possible interval, so a second unit would have appeared if the
    // maximum of 1 did not hold.
    Steps(12);
    EXPECT_EQ(s->LiveUnits().size(), 1u);

    s->LiveUnits()[0]->SetDead();
    Steps(12);  // 3 s, beyond any drawn interval: declined while in sight
    EXPECT_TRUE(s->LiveUnits().empty());

    // 26 units away along x: beyond the active distance of 15.
    player->GetTransform().SetLocalPosition({-16.0f, 0.0f, 0.0f});
    // Nine frames are 2.25 s, longer than the largest interval of 2 s, so a new try falls within
    // them wherever the timer stood.
    Steps(9);
    EXPECT_EQ(s->LiveUnits().size(), 1u);
    Steps(12);
    EXPECT_EQ(s->LiveUnits().size(), 1u);
}

TEST_F(SpawnerTest, OutOfSightIntervalIsDrawnFromTheDesignValueEachLevel) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_OutSightPoint>({10, 0}, {0, 3}, 1, 4.0f);
    // Repeated levels show that the draw starts from the design value of 4 each time. Drawing from
    // the previous result would let the interval compound: 8 could become as much as 16.
    for (int level = 0; level < 20; ++level) {
        InitLevel();
        EXPECT_GE(s->Interval, 4.0f);
        EXPECT_LE(s->Interval, 8.0f);
        container->UnInit();
    }
}

TEST_F(SpawnerTest, RecycledUnitComesBackWithTheSpawnersSettingsANewTintAndAlive) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_Path>({12, -4}, {0, 3}, 1, 1.0f);
    s->UnitScale = 2.0f;
    s->UnitWeight = 7;
    s->UnitEatWeight = 3;
    s->MoveSpeed = 1.5f;
    s->RotSpeed = 90.0f;
    s->OrderInLayer = 6;
    s->Attack = 2;
    InitLevel();
    StartLevel();
    Steps(1);
    ASSERT_EQ(s->LiveUnits().size(), 1u);
    Enemy* e = s->LiveUnits()[0].Get();

    // Swallowed: tinted black, shrunk and moved away, then dead.
    e->BeEat(player);
    e->Renderer->SetColor(Engine::Color::Black());
    // These values differ from the spawner's settings, 99 against 7 for the weight and 0 against 2
    // for the attack, so one that is not restored at the respawn shows up below.
    e->Weight = 99;
    e->Attack = 0;
    e->GetTransform().SetLocalScale(glm::vec3(0.1f));
    e->GetTransform().SetLocalPosition({40.0f, 20.0f, 0.0f});
    e->GetTransform().SetLocalAngle(30.0f);
    e->SetDead();
    EXPECT_TRUE(s->LiveUnits().empty());
    EXPECT_EQ(IdleInPool(*s), 1u);

    // Four frames are the 1 s interval, enough for the freed place to be filled again.
    Steps(4);
    ASSERT_EQ(s->LiveUnits().size(), 1u);
    EXPECT_EQ(s->LiveUnits()[0].Get(), e);  // the same pooled object
    EXPECT_FALSE(e->IsDead);
    EXPECT_FALSE(e->IsBeingEat);
    EXPECT_TRUE(e->GetSceneObject().ActiveInHierarchy());
    // Without a parent the unit has left the inactive pool container; otherwise it could not be
    // active in the hierarchy.
    EXPECT_EQ(e->GetTransform().Parent(), nullptr);
    EXPECT_EQ(e->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(e->GetTransform().LocalPosition(), glm::vec3(12.0f, -4.0f, 0.0f));
    EXPECT_NEAR(e->GetTransform().LocalAngle(), 30.0f, 1e-3f);  // rotation is left as it was
    EXPECT_EQ(e->Weight, 7);
    EXPECT_EQ(e->CurWeight, 7);
    EXPECT_EQ(e->EatWeight, 3);
    EXPECT_FLOAT_EQ(e->MoveSpeed, 1.5f);
    EXPECT_FLOAT_EQ(e->RotSpeed, 90.0f);
    EXPECT_EQ(e->Attack, 2);
    EXPECT_EQ(e->ActiveLayer, glm::ivec2(0, 3));
    Engine::SpriteRenderer* sprite = e->Renderer->SpriteArr[0].Get();
    EXPECT_EQ(sprite->SortingOrder, 6);
    const Engine::Color tint = sprite->Color;
    // The tint is drawn at random, so the check is membership in the spawner's list, not one fixed
    // colour.
    EXPECT_TRUE(std::find(s->UnitColors.begin(), s->UnitColors.end(), tint) != s->UnitColors.end());
    EXPECT_EQ(e->IsFromSpawner(), true);
    EXPECT_EQ(e->Spawner(), s);
    EXPECT_EQ(container->Units.size(), 1u);
    // The counter is static and keeps its value between spawns, so just an increase over one frame
    // shows that the tree is ticking.
    const int ticks = TickAction::Ticks;
    Steps(1);
    EXPECT_GT(TickAction::Ticks, ticks);  // its tree runs again
}

TEST_F(SpawnerTest, PathSpawnersUnitsTakeTheirPathFromIt) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_Path>({30, 0}, {0, 3}, 1, 1.0f);
    s->Path = {{1, 2}, {3, 4}, {5, -6}};
    // A tree of a single node, chosen by its type name. When it runs, it puts the spawner's path
    // on the unit's blackboard under BTMapKey::Path, where the test reads it.
    auto getPath = std::make_shared<BT::TreeInfo>();
    BT::TreeNodeInfo n;
    n.mID = 1;
    n.mNodeTypeStr = "GameLogic.Units.BT.GetSpawnerPath";
    getPath->NodeList.push_back(n);
    s->BehaviorAsset = getPath;
    InitLevel();
    StartLevel();
    Steps(2);  // spawned at the end of the first frame, its tree runs in the second
    ASSERT_EQ(s->LiveUnits().size(), 1u);
    Enemy* e = s->LiveUnits()[0].Get();
    BT::Blackboard& board = e->ActionCtrl().tree->blackboard;
    const auto* path = board.GetReferenceData<std::vector<glm::vec2>>(GameLogic::BTMapKey::Path);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, s->Path);
}

TEST_F(SpawnerTest, TintsAreDrawnFromTheWholeList) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 1, 0.25f);
    InitLevel();
    StartLevel();
    std::vector<Engine::Color> seen;
    // The interval equals one frame and the maximum is 1, so killing the unit at the end of a pass
    // makes room for a newly tinted one in the next. If the three tints are equally likely, 60
    // draws miss one of them with a chance below one in a billion.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        ASSERT_EQ(s->LiveUnits().size(), 1u);
        Enemy* e = s->LiveUnits()[0].Get();
        const Engine::Color c = e->Renderer->SpriteArr[0]->Color;
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        e->SetDead();
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SpawnerTest, FixedRotationTurnsEveryUnit) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 2, 0.25f);
    s->UnitRotation = -90.0f;
    InitLevel();
    StartLevel();
    // At one spawn per frame, two frames reach the maximum of 2, so the angle is checked on more
    // than the first unit.
    Steps(2);
    ASSERT_EQ(s->LiveUnits().size(), 2u);
    for (const auto& u : s->LiveUnits()) {
        EXPECT_NEAR(u->GetTransform().LocalAngle(), -90.0f, 1e-3f);
        const glm::vec3 up = u->GetTransform().Rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.x, 1.0f, 1e-5f);  // −90° turns +y onto +x
    }
}

TEST_F(SpawnerTest, ReturningAUnitTheSpawnerDoesNotOwnDoesNothing) {
    BuildLevel();
    auto* a = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 1, 1.0f);
    auto* b = AddSpawner<Spawner_FixedRotation>({-30, 0}, {0, 3}, 1, 1.0f);
    InitLevel();
    StartLevel();
    Steps(1);
    Enemy* fromA = a->LiveUnits()[0].Get();
    // The unit is live but belongs to the other spawner. Taking it in would put it into the wrong
    // pool and leave its owner counting a unit it no longer has.
    b->RecycleUnit(fromA);
    b->RecycleUnit(nullptr);
    EXPECT_EQ(b->LiveUnits().size(), 1u);
    EXPECT_EQ(IdleInPool(*b), 0u);
    EXPECT_EQ(a->LiveUnits().size(), 1u);
    // Still without a parent, so it was not parked under the pool container.
    EXPECT_EQ(fromA->GetTransform().Parent(), nullptr);
}

TEST_F(SpawnerTest, UnitsOfATornDownLevelAreGoneBeforeTheNextLevel) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_Path>({30, 0}, {0, 3}, 3, 0.25f);
    InitLevel();
    StartLevel();
    Steps(3);
    ASSERT_EQ(s->LiveUnits().size(), 3u);
    // The three units cover three states at the end of the level: active, being swallowed, and
    // idle in the pool.
    std::vector<Handle<Enemy>> units = s->LiveUnits();
    // Handed out from the pool, they sit in the keep-alive scene: a level load alone keeps them.
    EXPECT_EQ(units[0]->GetSceneObject().GetScene(), &Engine::World::PersistentScene());
    units[1]->BeEat(player);  // being swallowed when the level ends
    units[2]->SetDead();      // back in the pool

    CompleteLevel();
    EXPECT_TRUE(s->LiveUnits().empty());
    EXPECT_TRUE(container->Units.empty());
    // One more frame lets queued destruction take effect before the handles are tested.
    Steps(1);
    for (const auto& u : units) EXPECT_FALSE(u) << "a unit outlived its level";
    // The container is shared by the pools and outlives scenes, so a unit left here would carry
    // over into the next level.
    EXPECT_TRUE(Extend::Pool::GameObjPool::PoolContainer().Children().empty());
    Steps(8);  // nothing spawns after the teardown
    EXPECT_TRUE(s->LiveUnits().empty());
}

TEST_F(SpawnerTest, ALevelSceneReplacedWithoutTeardownTakesItsUnitsAlong) {
    BuildLevel();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 2, 0.25f);
    InitLevel();
    StartLevel();
    Steps(2);
    // The spawner is destroyed below, so its list cannot be read afterwards; the copied handles
    // can.
    std::vector<Handle<Enemy>> units = s->LiveUnits();
    ASSERT_EQ(units.size(), 2u);
    // The units are not children of this object, so its destruction does not reach them through
    // the hierarchy; the spawner's own end has to remove both them and the pool's contents.
    SceneObject::Destroy(&container->GetSceneObject());  // the level scene goes, spawner included
    Steps(1);
    for (const auto& u : units) EXPECT_FALSE(u);
    EXPECT_TRUE(Extend::Pool::GameObjPool::PoolContainer().Children().empty());
}

TEST_F(SpawnerTest, DesignerFieldsLoadFromContent) {
    BuildLevel();
    const Engine::TemplateAsset spawner(Engine::Json::parse(R"({
      "name": "PathSpawner",
      "components": [{"type": "GameLogic.Spawner_Path", "fields": {
        "ActiveLayer": [1, 2], "OrderInLayer": 4, "Interval": 1.5, "MaxUnitCount": 3, "UnitScale": 0.5,
        "MoveSpeed": 2, "RotSpeed": 3, "UnitWeight": 8, "UnitEatWeight": 2,
        "UnitColors": [[1, 0, 0, 1], [0, 0, 1, 0.5]], "Attack": 5, "Path": [[0, 0], [3, 4], [-2, 1]]}}]
    })"),
                                        "SpawnTest/PathSpawner");
    // Capturing starts before the instantiation so that errors logged while the fields are read
    // are caught.
    Engine::LogCapture log;
    SceneObject* o = Engine::Instantiate(spawner);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    auto* s = o->GetComponent<Spawner_Path>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ActiveLayer, glm::ivec2(1, 2));
    EXPECT_EQ(s->OrderInLayer, 4);
    EXPECT_FLOAT_EQ(s->Interval, 1.5f);
    EXPECT_EQ(s->MaxUnitCount, 3);
    EXPECT_FLOAT_EQ(s->UnitScale, 0.5f);
    EXPECT_EQ(s->UnitWeight, 8);
    EXPECT_EQ(s->UnitEatWeight, 2);
    EXPECT_EQ(s->UnitColors, (std::vector<Engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 0.5f}}));
    EXPECT_EQ(s->Attack, 5);
    EXPECT_EQ(s->Path, (std::vector<glm::vec2>{{0, 0}, {3, 4}, {-2, 1}}));
    // Content names a component by its registered string, as the template above does, so these
    // names have to be found in the registry.
    for (const char* name :
         {"GameLogic.UnitSpawnerBase", "GameLogic.Spawner_FixedRotation", "GameLogic.Spawner_OutSightPoint",
          "DistanceActiveManager", "GameLogic.DrawLineRenderCircle"})
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace UnitsTest
