// The animator on a sprite object: clips posed onto the renderer and transform, trigger, integer
// and exit-time transitions, transitions from any state, state behaviours, and content errors.

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

// Fires `Trigger` once `Delay` seconds of updates have passed in its state; counts its hooks.
struct DelayTrigger : StateMachineBehaviour {
    // Trigger and Delay are registered as fields, so a controller can override these defaults; the
    // rest is run-time state.
    std::string Trigger = "go";
    float Delay = 0.5f;
    float Timer = 0.0f;
    int Enters = 0;
    int Exits = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        // Rearming here, not at construction, is what makes a second visit to the state wait the
        // full delay again.
        Timer = Delay;
        ++Enters;
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override {
        // The delta comes from the global clock, not from an argument, so a test has to advance
        // Time as well as the animator.
        Timer -= Time::DeltaTime();
        if (Timer <= 0.0f) a.SetTrigger(Trigger);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++Exits; }
};

// One controller serves most of the tests. Nothing leads into "waiting", so a test enters it with
// Play. The exit time is a share of the clip: 1.0 on the 0.5 s "eat" clip means after 0.5 s. "big"
// has no clip and so poses nothing, and the condition on "go" shows that a trigger needs no mode.
const char* kController = R"({
  "parameters": [{"name": "eat", "type": "Trigger"}, {"name": "level", "type": "Int"},
                 {"name": "go", "type": "Trigger"}],
  "defaultState": "empty",
  "states": [
    {"name": "empty", "clip": {"length": 1, "loop": true, "tracks": [
      {"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [3, 2]}]},
      {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]}]}},
    {"name": "eat", "clip": {"length": 0.5, "loop": false, "tracks": [
      {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]},
      {"property": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]}]}},
    {"name": "big"},
    {"name": "waiting", "behaviours": [{"type": "Test.DelayTrigger", "fields": {"Delay": 0.25}}]},
    {"name": "done"}
  ],
  "transitions": [
    {"from": "empty", "to": "eat", "conditions": [{"parameter": "eat", "mode": "If"}]},
    {"from": "eat", "to": "empty", "exitTime": 1.0},
    {"from": "Any", "to": "big", "conditions": [{"parameter": "level", "mode": "Equals", "value": 2}]},
    {"from": "big", "to": "empty", "conditions": [{"parameter": "level", "mode": "Less", "value": 2}]},
    {"from": "waiting", "to": "done", "conditions": [{"parameter": "go"}]}
  ]
})";

class AnimatorTest : public Gobble::Test::EngineTest {
protected:
    // The order matters: the engine's types go first because DelayTrigger needs its base
    // registered, and both must be in place before Parse, which looks up "Test.DelayTrigger" by
    // name.
    void SetUp() override {
        RegisterAllTypes();
        TypeRegistry::Register<DelayTrigger, StateMachineBehaviour>("Test.DelayTrigger")
            .Field("Trigger", &DelayTrigger::Trigger)
            .Field("Delay", &DelayTrigger::Delay);
        EngineTest::SetUp();
        controller = AnimatorController::Parse(kController, "Test.controller.json");
        ASSERT_NE(controller, nullptr);
        obj = SceneObject::Create("Fish");
        renderer = obj->AddComponent<SpriteRenderer>();
        animator = obj->AddComponent<Animator>();
        animator->Controller = controller;
    }
    void TearDown() override { EngineTest::TearDown(); }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Sets the delta that DelayTrigger reads; without it the state behaviour would not see
            // the same step as the animator.
            Time::BeginFrame(dt);
            system.Animate(dt);
        }
    }
    std::shared_ptr<AnimatorController> controller;
    SceneObject* obj = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    AnimSystem system;
};

TEST_F(AnimatorTest, DefaultStatePosesItsClip) {
    // A step of no length enters the default state at time 0, so the next step lands exactly at
    // 0.5 s.
    Step(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "empty");
    Step(0.5f);
    // Halfway between the keys: x is 1 + 2 * 0.5 = 2 and y is 1 + 1 * 0.5 = 1.5. The keys have no
    // z, which stays 1.
    EXPECT_NEAR(obj->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(obj->GetTransform().LocalScale().y, 1.5f, 1e-4f);
    EXPECT_NEAR(obj->GetTransform().LocalScale().z, 1.0f, 1e-4f);
    // The x scale is then 1 + 2 * 0.25 = 1.5.
    Step(0.75f);  // loops: 1.25 s is a quarter in
    EXPECT_NEAR(obj->GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerStartsATransitionAndIsUsedUp) {
    Step(0.1f);
    animator->SetTrigger("eat");
    Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "eat");
    // The colour track has a single key at 0, so the red shows in the very update that takes the
    // transition.
    EXPECT_EQ(renderer->Color, Color(1, 0, 0, 1));
    Step(0.25f);
    // The clip starts at 0 in the update that enters it, so this is 0.25 s of 0.5 s: half of 90
    // degrees.
    EXPECT_NEAR(obj->GetTransform().LocalAngle(), 45.0f, 1e-3f);
    // 0.55 s in all is 1.1 clip lengths, past the exit time of 1.0.
    Step(0.3f);  // past the exit time: back to "empty", and the used trigger does not fire again
    EXPECT_EQ(animator->CurrentStateName(), "empty");
    // One more update, because a trigger left set would start "eat" again from here.
    Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "empty");
}

TEST_F(AnimatorTest, IntegerTransitionsFromAnyStateAndBack) {
    Step(0.1f);
    // Level 1 must not match: the transition to "big" asks for exactly 2.
    animator->SetInteger("level", 1);
    Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "empty");
    animator->SetInteger("level", 2);
    Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "big");
    // The level is still 2, so the condition from Any holds in each of these three updates.
    // Entering again would put the time back to 0; staying gives 3 * 0.1 = 0.3.
    Step(0.1f, 3);
    EXPECT_EQ(animator->CurrentStateName(), "big");
    EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-4f) << "Any does not re-enter the playing state";
    // 0 is less than 2, which opens the way back, and no longer equals 2, so Any does not pull the
    // state to "big" again.
    animator->SetInteger("level", 0);
    Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "empty");
    // Unlike a trigger, an integer keeps its value after a transition has used it.
    EXPECT_EQ(animator->GetInteger("level"), 0);
}

TEST_F(AnimatorTest, StateBehaviourFiresATriggerAfterItsDelay) {
    // Play enters the state at once, without an update, and so arms the timer with the 0.25 s from
    // the controller instead of the default 0.5 s.
    animator->Play("waiting");
    EXPECT_EQ(animator->CurrentStateName(), "waiting");
    // Leaves 0.25 - 0.2 = 0.05 s on the timer.
    Step(0.1f, 2);
    EXPECT_EQ(animator->CurrentStateName(), "waiting");
    Step(0.1f);  // past 0.25 s of updates: fires, and the same update takes the transition
    EXPECT_EQ(animator->CurrentStateName(), "done");
    animator->Play("waiting");  // entering again restarts its timer
    // The new timer has 0.05 s left. Had the old one run on, or had "go" stayed set, the state
    // would be "done" by now.
    Step(0.2f);
    EXPECT_EQ(animator->CurrentStateName(), "waiting");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
    LogCapture log;
    // Puts the animator into "empty" first, so that the check below can tell that the bad calls
    // changed nothing.
    Step(0.1f);
    animator->SetTrigger("nope");
    // The name exists but has the wrong type, which counts as an error just like an unknown name.
    animator->SetInteger("eat", 3);  // a trigger, not an int
    animator->Play("nowhere");
    EXPECT_EQ(animator->CurrentStateName(), "empty");
    // An assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(log.Errors()[0], "Animator on '/Fish': SetTrigger 'nope': no Trigger parameter of that name");
    EXPECT_EQ(log.Errors()[2], "Animator on '/Fish': Play 'nowhere': no such state");
}

TEST_F(AnimatorTest, ContentErrorsNameTheFileAndEntry) {
    LogCapture log;
    // Each entry carries one mistake, spread over parameters, states and transitions, to show that
    // parsing goes on after an error and reports them all.
    auto c = AnimatorController::Parse(R"({
      "parameters": [{"name": "p", "type": "Float"}],
      "states": [{"name": "a", "clip": {"tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]}},
                 {"name": "b", "behaviours": [{"type": "No.Such"}]}],
      "transitions": [{"from": "a", "to": "c", "exitTime": 1}, {"from": "a", "to": "b"}]
    })",
                                       "Bad.controller.json");
    ASSERT_NE(c, nullptr) << "the good parts stay usable";
    // Both states survive although one has a bad track and the other a bad behaviour: only the
    // faulty part is dropped.
    EXPECT_EQ(c->States.size(), 2u);
    // Neither transition can work: the first leads to a missing state, and the second would have
    // nothing to start it.
    EXPECT_TRUE(c->Transitions.empty());
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): long texts go on over two lines
    const std::vector<std::string> expected = {
        "Animator controller Bad.controller.json: parameters[0].type: unknown type 'Float' (Int, Bool, "
        "Trigger)",
        "Animator controller Bad.controller.json: states[0].clip.tracks[0].property: unknown property 'size' "
        "(sprite, scale, rotation, color)",
        "Animator controller Bad.controller.json: states[1].behaviours[0].type: 'No.Such' is not a "
        "registered "
        "state behaviour",
        "Animator controller Bad.controller.json: transitions[0]: names a state that does not exist",
        "Animator controller Bad.controller.json: transitions[1]: has neither conditions nor an exit time",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_EQ(log.Errors(), expected);
    // A root that is not an object leaves nothing to keep, so the result is null. It comes after
    // the comparison so that whatever it logs stays out of the list.
    EXPECT_EQ(AnimatorController::Parse("[1, 2]", "List.controller.json"), nullptr);
}

TEST_F(AnimatorTest, SpriteTrackStepsAndAnimatesAChildByPath) {
    // The sprite keys name real pictures, which are loaded from the source assets.
    Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    auto c = AnimatorController::Parse(
        R"({"states": [{"name": "chomp", "clip": {"length": 1, "loop": false, "tracks": [
        {"path": "Body", "property": "sprite", "keys": [{"time": 0, "sprite": "Image/Player/player_lv0"},
                                                       {"time": 0.5, "sprite": "Image/Player/player_lv0_eat"}]}]}}]})",
        "Chomp.controller.json");
    ASSERT_NE(c, nullptr);
    // The track's path is resolved from the animator's object, so the child's name has to match
    // "Body".
    SceneObject* body = SceneObject::Create("Body", &obj->GetTransform());
    auto* bodySprite = body->AddComponent<SpriteRenderer>();
    // Replaces the shared controller before the first update, so no state of the old one has been
    // entered.
    animator->Controller = c;
    Step(0.25f);
    ASSERT_NE(bodySprite->Sprite, nullptr);
    EXPECT_EQ(bodySprite->Sprite->ResourcePath(), "Image/Player/player_lv0");
    // Passes the key at 0.5 s. Sprites cannot be blended, so the picture holds until a key is
    // reached and then switches.
    Step(0.5f);
    EXPECT_EQ(bodySprite->Sprite->ResourcePath(), "Image/Player/player_lv0_eat");
    Step(5.0f);  // not looping: holds the last key
    EXPECT_EQ(bodySprite->Sprite->ResourcePath(), "Image/Player/player_lv0_eat");
    EXPECT_EQ(renderer->Sprite, nullptr) << "the animator's own renderer is not a target of that track";
}

TEST_F(AnimatorTest, DestroyedTrackTargetIsSkipped) {
    auto c = AnimatorController::Parse(R"({"states": [{"name": "a", "clip": {"tracks": [
        {"path": "Fin", "property": "rotation", "keys": [{"time": 0, "value": 30}]}]}}]})",
                                       "Fin.controller.json");
    SceneObject* fin = SceneObject::Create("Fin", &obj->GetTransform());
    animator->Controller = c;
    // The first update poses the child, which proves that the track had found its target before it
    // is destroyed.
    Step(0.1f);
    EXPECT_NEAR(fin->GetTransform().LocalAngle(), 30.0f, 1e-3f);
    SceneObject::Destroy(fin);
    // Destroy only queues the object; running the queue makes it really go before the next update.
    World::ProcessDestroyQueue();
    Step(0.1f);  // no crash, nothing to pose
    // Losing a target stops neither the state nor the animator.
    EXPECT_EQ(animator->CurrentStateName(), "a");
}

}  // namespace
}  // namespace Engine
