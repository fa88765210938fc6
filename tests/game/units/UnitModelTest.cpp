/*
 * Checks how a unit's model reacts to scale, fades, tint and animation calls, with scene objects
 * built by the fixture. A test acts on the model, lets frames run, since fades and state changes
 * advance only with them, and then reads sprites, counters or the animator. Completion callbacks
 * are counted by a local struct captured by reference, so it has to outlive the fade it is passed
 * to.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Random.h"
#include "game/units/DelayToNextState.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

class UnitModelTest : public UnitsFixture {
protected:
    struct Completions {
        int Count = 0;
        void On() { ++Count; }
    };
};

// The stored radius is multiplied by the scale: 0.5 at scale 2 gives 1.0.
TEST_F(UnitModelTest, RadiusFollowsTheLocalXScale) {
    Enemy* e = MakeEnemy("Fish", {0, 0}, 1);
    e->_radius = 0.5f;
    e->GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_EQ(e->Radius(), 1.0f);
    EXPECT_TRUE(e->CanBeEat());
    e->BeEat(nullptr);
    EXPECT_FALSE(e->CanBeEat());  // as soon as it is swallowed, before it is dead
    EXPECT_FALSE(e->IsDead);
}

TEST_F(UnitModelTest, AFadeCompletesOncePerSprite) {
    struct Case {
        int Sprites;
        int Completions;
    };
    // The callback fires per sprite rather than per fade, so two sprites give two calls and a
    // model with no sprites gives none.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.Sprites);
        Engine::SceneObject* o = Engine::SceneObject::Create("Owner");
        UnitModel* model = MakeModel(o, c.Sprites);
        Completions done;
        model->DoFade(0.25f, 0.1f, [&done] { done.On(); });
        // Ten frames have to cover the 0.1 s fade, or the counts below would be read too early.
        Frames(10);
        EXPECT_EQ(done.Count, c.Completions);
        for (const auto& s : model->SpriteArr) EXPECT_EQ(s->Color.A, 0.25f);
    }
}

TEST_F(UnitModelTest, ANewFadeReplacesARunningOneOnTheSameSprites) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Owner");
    UnitModel* model = MakeModel(o, 1);
    Completions first, second;
    model->DoFade(0.0f, 1.0f, [&first] { first.On(); });
    // Stops partway through the one-second fade, so the second call finds it still running.
    Frames(10);
    model->DoFade(1.0f, 0.2f, [&second] { second.On(); });
    Frames(60);
    // A replaced fade drops its callback instead of completing early; code waiting on it is not
    // told.
    EXPECT_EQ(first.Count, 0);
    EXPECT_EQ(second.Count, 1);
    EXPECT_EQ(model->SpriteArr[0]->Color.A, 1.0f);
}

TEST_F(UnitModelTest, DrawOrderAndTintReachEverySprite) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Owner");
    UnitModel* model = MakeModel(o, 2);
    model->SetSortingOrder(7);
    model->SetColor(Engine::Color(1, 0, 0, 1));
    for (const auto& s : model->SpriteArr) {
        EXPECT_EQ(s->SortingOrder, 7);
        EXPECT_EQ(s->Color, Engine::Color(1, 0, 0, 1));
    }
}

TEST_F(UnitModelTest, AnimatorCallsWithoutAnAnimatorDoNothingAndReportNothing) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Owner");
    UnitModel* model = MakeModel(o, 1);
    Frames(1);
    // Capture begins after the first frame, so only lines logged by the calls below count.
    Engine::LogCapture log;
    model->ResetAnimState();
    model->SetAnimInt(3);
    model->SetAnimTrigger("eat");
    model->PlayAnim("swim");
    model->PlayAnim("");
    EXPECT_EQ(log.Lines().size(), 0u);
}

// "wait" carries the behaviour and moves on to "next" on its trigger.
constexpr const char* kController = R"({
  "parameters": [{"name": "delayComplete", "type": "Trigger"}, {"name": "level", "type": "Int"}],
  "states": [
    {"name": "wait", "behaviours": [{"type": "GameLogic.Units.DelayToNextState"}]},
    {"name": "next"},
    {"name": "empty"}
  ],
  "transitions": [{"from": "wait", "to": "next", "conditions": [{"parameter": "delayComplete", "mode": "If"}]}]
})";

TEST_F(UnitModelTest, DelayToNextStateLeavesTheStateWithinOneSecond) {
    // A fixed seed makes the random delay repeat from run to run.
    Engine::Random::Seed(7);
    Engine::SceneObject* o = Engine::SceneObject::Create("Owner");
    UnitModel* model = MakeModel(o, 1);
    auto* animator = model->GetSceneObject().AddComponent<Engine::Animator>();
    animator->Controller = Engine::AnimatorController::Parse(kController, "test.controller.json");
    ASSERT_NE(animator->Controller, nullptr);
    model->Animator = animator;
    Frames(1);
    // Without this, reaching "next" later would not prove that the delay caused the move.
    ASSERT_TRUE(animator->IsInState("wait"));
    Seconds(1.05f);
    EXPECT_TRUE(animator->IsInState("next"));

    model->SetAnimInt(2);
    EXPECT_EQ(animator->GetInteger("level"), 2);
    // No transition leads to "empty", so the reset has to enter that state directly.
    model->ResetAnimState();
    EXPECT_TRUE(animator->IsInState("empty"));
    Engine::LogCapture log;
    // An unknown state name leaves the current state alone and logs nothing.
    model->PlayAnim("missing");
    EXPECT_TRUE(animator->IsInState("empty"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace UnitsTest
