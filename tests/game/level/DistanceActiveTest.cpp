/*
 * Checks that things far from the player are switched off and come back on as the player nears.
 * The fixture builds a level, adds the manager, then initialises and starts the level; Probe
 * stands for a switched object and counts its calls, so a test can tell a new evaluation from an
 * unchanged state. The manager evaluates after a long enough move of the player or a change of
 * layer, and switches an entry registered in a running level at once. Tests with real enemies
 * cover joining the list on Init and leaving it on death or destruction. A separate test at the
 * end checks the points of a drawn circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/spawn/DrawLineRenderCircle.h"
#include "game/spawn/Spawner_FixedRotation.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/SpawnFixture.h"

namespace UnitsTest {
namespace {

using Engine::SceneObject;

// Something switched by distance, counting its switches.
class Probe : public IDistanceActive {
public:
    explicit Probe(glm::vec2 pos) {
        SceneObject* o = SceneObject::Create("Probe");
        o->GetTransform().SetLocalPosition({pos, 0.0f});
        _transform = &o->GetTransform();
    }
    Engine::Transform* GetTransform() const override { return _transform.Get(); }
    void SetTransform(Engine::Transform* t) override { _transform = t; }
    bool GetIsActiveDis() const override { return Active; }
    void SetIsActiveDis(bool a) override { Active = a; }
    // Counts calls, not changes: being told the same state again still raises Calls, which is how
    // the tests see that an evaluation ran.
    void SetActiveByDis(bool a) override {
        Active = a;
        ++Calls;
    }
    bool Active = false;
    int Calls = 0;

private:
    Engine::Handle<Engine::Transform> _transform;
};

class DistanceActiveTest : public SpawnFixture {
protected:
    // Level with the distance activation, started with the player at the origin (camera 10).
    void StartWithDistanceActivation() {
        BuildLevel();
        // Added between building and initialising, so the manager is in place when the level is
        // initialised and started.
        dam = AddDistanceActivation();
        InitLevel();
        StartLevel();
    }
    Probe& AddProbe(glm::vec2 pos) {
        probes.push_back(std::make_unique<Probe>(pos));
        dam->Register(probes.back().get());
        return *probes.back();
    }
    // The frame after the move gives the manager its chance to see the new position.
    void MovePlayer(glm::vec2 pos) {
        player->GetTransform().SetLocalPosition({pos, 0.0f});
        Frames(1);
    }

    DistanceActiveManager* dam = nullptr;
    // Held by pointer so that a probe keeps its address while the vector grows: the manager is
    // given that address and the tests keep references. A probe also outlives its scene object, so
    // its counter can be read after the object is destroyed.
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(DistanceActiveTest, ActiveInsideTheSquareAroundThePlayerEachAxisOnItsOwn) {
    StartWithDistanceActivation();
    // One and a half times the camera size of 10.
    EXPECT_FLOAT_EQ(dam->ActiveDistance(), 15.0f);
    struct Case {
        glm::vec2 Pos;
        bool Active;
    };
    // The edge itself counts as inside. {15, 15} lies about 21.2 from the player in a straight
    // line yet is active, because each axis is compared with 15 separately.
    const Case cases[] = {
        {{14, -14}, true}, {{15.5f, 0}, false}, {{0, -15.5f}, false},
        {{15, 15}, true},  {{-15, 0}, true},    {{16, 16}, false},
    };
    for (const Case& c : cases) {
        Probe& p = AddProbe(c.Pos);  // switched at once on registration
        EXPECT_EQ(p.Active, c.Active) << c.Pos.x << ", " << c.Pos.y;
        EXPECT_EQ(dam->IsOutOfActiveDistance({c.Pos, 0.0f}), !c.Active);
    }
}

TEST_F(DistanceActiveTest, EvaluatesOnlyAfterThePlayerMovedAFifthOfTheDistance) {
    StartWithDistanceActivation();
    // Outside at first, as 17.5 is more than 15. With the player at 2.9 it is 14.6 away and in
    // range, but a fifth of 15 is 3, so that move is too short to evaluate and the probe stays
    // off. At 3.1 the step is long enough and the distance is 14.4.
    Probe& far = AddProbe({17.5f, 0});
    EXPECT_FALSE(far.Active);
    const int calls = far.Calls;

    MovePlayer({2.9f, 0});
    EXPECT_EQ(far.Calls, calls);
    EXPECT_EQ(dam->LastPosition(), glm::vec3(0.0f));

    MovePlayer({3.1f, 0});
    EXPECT_EQ(far.Calls, calls + 1);
    EXPECT_TRUE(far.Active);
    // The reference point moves along with an evaluation, so the next step is measured from 3.1
    // and not from the origin.
    EXPECT_EQ(dam->LastPosition(), glm::vec3(3.1f, 0, 0));

    Frames(3);  // standing still: no further evaluation
    EXPECT_EQ(far.Calls, calls + 1);
}

TEST_F(DistanceActiveTest, ALayerChangeFollowsTheCameraAndReevaluatesAtOnce) {
    StartWithDistanceActivation();
    // Out of reach at 15 but within the 30 that camera size 20 gives; the player does not move, so
    // the layer change alone must switch it.
    Probe& p = AddProbe({25, 0});
    EXPECT_FALSE(p.Active);
    Weigh(20);  // layer 1: camera size 20
    EXPECT_FLOAT_EQ(dam->ActiveDistance(), 30.0f);
    // The step is kept squared: a fifth of 30 is 6, and 6 * 6 is 36.
    EXPECT_FLOAT_EQ(dam->CheckDistance(), 36.0f);
    EXPECT_TRUE(p.Active);
}

TEST_F(DistanceActiveTest, DestroyedEntriesAreDroppedAndDuplicatesKeptOnce) {
    StartWithDistanceActivation();
    Probe& gone = AddProbe({1, 1});
    Probe& kept = AddProbe({2, 2});
    // A second registration of the same probe must not add an entry, or it would be called twice
    // per evaluation.
    dam->Register(&kept);
    EXPECT_EQ(dam->ObserverCount(), 2u);

    SceneObject::Destroy(&gone.GetTransform()->GetSceneObject());
    Frames(1);
    const int goneCalls = gone.Calls;
    const int keptCalls = kept.Calls;
    // A move of 5 is past the step of 3, so the list is evaluated: one more call for the kept
    // probe, none for the one whose object is gone.
    MovePlayer({5, 0});
    EXPECT_EQ(dam->ObserverCount(), 1u);
    EXPECT_EQ(gone.Calls, goneCalls);  // dropped without a call
    EXPECT_EQ(kept.Calls, keptCalls + 1);

    dam->Remove(&kept);
    EXPECT_EQ(dam->ObserverCount(), 0u);
}

TEST_F(DistanceActiveTest, LevelCompletionEmptiesTheListAndStopsEvaluating) {
    StartWithDistanceActivation();
    Probe& p = AddProbe({1, 1});
    CompleteLevel();
    EXPECT_EQ(dam->ObserverCount(), 0u);
    EXPECT_FALSE(dam->IsLevelStarted());
    const int calls = p.Calls;
    // Far enough to evaluate in a running level, so an unchanged call count shows that the manager
    // has stopped.
    MovePlayer({10, 0});
    EXPECT_EQ(p.Calls, calls);
    Weigh(20);  // the old level's layer changes are no longer heard
    EXPECT_FLOAT_EQ(dam->ActiveDistance(), 15.0f);
}

TEST_F(DistanceActiveTest, PlacedEnemiesFarAwayStandStillUntilThePlayerComes) {
    BuildLevel();
    dam = AddDistanceActivation();
    Enemy* near = MakeEnemy("Near", {5, 0}, 5);
    Enemy* far = MakeEnemy("Far", {40, 0}, 5);
    InitLevel();
    // Init puts a placed enemy on the list, before the level starts; the start then switches each
    // by its distance, 5 and 40 against 15.
    near->Init(tree.get());
    far->Init(tree.get());
    EXPECT_EQ(dam->ObserverCount(), 2u);
    near->SetAlive();
    far->SetAlive();
    StartLevel();
    EXPECT_TRUE(near->GetEnemyLayer().IsActiveDis);
    EXPECT_FALSE(far->GetEnemyLayer().IsActiveDis);
    EXPECT_TRUE(far->Rigid2D->IsSleeping());

    Frames(1);  // only the near enemy's tree runs
    const int ticksNear = TickAction::Ticks;
    EXPECT_GT(ticksNear, 0);
    EXPECT_EQ(TickAction::LastUnit, near);

    // From 30 the far enemy is 10 away and the near one 25, so the two swap states in one
    // evaluation.
    MovePlayer({30, 0});
    EXPECT_TRUE(far->GetEnemyLayer().IsActiveDis);
    EXPECT_FALSE(near->GetEnemyLayer().IsActiveDis);

    // A placed enemy that dies leaves the list.
    near->SetDead();
    EXPECT_EQ(dam->ObserverCount(), 1u);
}

// A level scene replaced before it started (the level behind the menu, when the player picks
// another) takes its placed enemies along without their teardown. Their entries must go with them:
// left in the list, a new enemy made at a freed one's address was taken for it and never switched,
// so which creatures of the next level played depended on where the heap put them.
TEST_F(DistanceActiveTest, APlacedEnemyDestroyedWithoutTeardownLeavesTheList) {
    BuildLevel();
    dam = AddDistanceActivation();
    Enemy* gone = MakeEnemy("Gone", {5, 0}, 5);
    Enemy* stays = MakeEnemy("Stays", {6, 0}, 5);
    InitLevel();
    gone->Init(tree.get());
    stays->Init(tree.get());
    ASSERT_EQ(dam->ObserverCount(), 2u);
    // Destroys the object directly, with neither SetDead nor a teardown of the level before it, so
    // the entry has to go with the object.
    SceneObject::Destroy(&gone->Obj());
    Frames(1);  // removed at the frame's end
    EXPECT_EQ(dam->ObserverCount(), 1u);
    StartLevel();
    EXPECT_TRUE(stays->GetEnemyLayer().IsActiveDis);
    EXPECT_EQ(dam->ObserverCount(), 1u);
}

TEST_F(DistanceActiveTest, SpawnedEnemiesAreNeverDistanceManaged) {
    BuildLevel();
    dam = AddDistanceActivation();
    // Placed at 100, far beyond the active distance, so a managed spawner or unit would be
    // switched off here.
    auto* s = AddSpawner<Spawner_FixedRotation>({100, 0}, {0, 3}, 1, 1.0f);
    InitLevel();
    StartLevel();
    Frames(1, kFrame);
    ASSERT_EQ(s->LiveUnits().size(), 1u);
    EXPECT_TRUE(s->LiveUnits()[0]->GetEnemyLayer().IsActiveDis);
    EXPECT_EQ(dam->ObserverCount(), 0u);
    EXPECT_TRUE(s->IsActiveDis);
}

TEST_F(DistanceActiveTest, SteadyFramesOfTheTimerAndTheEvaluationAllocateNothing) {
    BuildLevel();
    dam = AddDistanceActivation();
    auto* s = AddSpawner<Spawner_FixedRotation>({30, 0}, {0, 3}, 2, 0.25f);
    InitLevel();
    StartLevel();
    // Probes at 0 to 39 make the evaluation do real work: as the player goes between 0 and 10,
    // those at 16 to 25 change state.
    for (int i = 0; i < 40; ++i) AddProbe({static_cast<float>(i), 0});
    Frames(3, kFrame);
    ASSERT_EQ(s->LiveUnits().size(), 2u);  // full: the timer waits

    // Opened after the spawning, registering and first frames, whose allocations are not counted.
    // The loop calls the two OnFrame methods by hand to keep the rest of a frame out of the count.
    Gobble::Test::AllocScope scope;
    for (int i = 0; i < 50; ++i) {
        s->OnFrame();
        player->GetTransform().SetLocalPosition({(i % 2) * 10.0f, 0.0f, 0.0f});
        dam->OnFrame();  // moved 10 each time: a full evaluation
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The last pass has i = 49, which is odd, so the player ends at 10.
    EXPECT_EQ(dam->LastPosition().x, 10.0f);
}

TEST(DrawLineRenderCircleTest, CircleOfWholeDegreeStepsClosedAtTheStart) {
    Engine::World::Clear();
    Engine::SceneObject* o = Engine::SceneObject::Create("Circle");
    auto* line = o->AddComponent<Engine::LineRenderer>();
    auto* cir = o->AddComponent<GameLogic::DrawLineRenderCircle>();
    cir->lineRenderer = line;
    cir->Radius = 2.0f;
    cir->Width = 0.3f;

    struct Case {
        int Points;
        std::vector<float> Degrees;  // of points 0 .. PointNum
    };
    // One position more than PointNum is expected, the last back at 0 degrees. With 7 points the
    // whole-degree step of 51 ends at 306, and the closing piece spans the remaining 54 degrees.
    const Case cases[] = {
        {4, {0, 90, 180, 270, 0}},
        {7, {0, 51, 102, 153, 204, 255, 306, 0}},  // 360 / 7 is 51 whole degrees
        {1, {0, 0}},
    };
    for (const Case& c : cases) {
        cir->PointNum = c.Points;
        cir->DrawCir();
        // Stops the test on a wrong count, since the loop below indexes Positions by the expected
        // number.
        ASSERT_EQ(line->PositionCount(), c.Degrees.size()) << c.Points;
        for (size_t i = 0; i < c.Degrees.size(); ++i) {
            const float a = glm::radians(c.Degrees[i]);
            EXPECT_NEAR(line->Positions[i].x, 2.0f * std::cos(a), 1e-4f) << c.Points << " point " << i;
            EXPECT_NEAR(line->Positions[i].y, 2.0f * std::sin(a), 1e-4f) << c.Points << " point " << i;
        }
        EXPECT_TRUE(line->Loop);
        EXPECT_FLOAT_EQ(line->WidthMultiplier, 0.3f);
    }

    // A lone marker point is put in first, so a call that leaves the line as it was shows as a
    // count of 1.
    line->Positions = {{9, 9, 0}};
    cir->PointNum = 0;
    cir->DrawCir();
    EXPECT_EQ(line->PositionCount(), 1u);  // nothing happens
    Engine::World::Clear();
}

}  // namespace
}  // namespace UnitsTest
