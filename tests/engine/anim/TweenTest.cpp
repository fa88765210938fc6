/*
 * Checks tweens by advancing the one shared TweenService by chosen time steps and looking at the
 * value, the completion count and the handle afterwards. Tests set a starting value, create a
 * tween, step, then read the result, since time passes only in those steps. The fixture empties
 * the service around each test, because a tween left in it would run on into the next. Steps such
 * as 0.25 and 0.5 are exact in a float, so their sums land on a tween's end without rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

class TweenTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TweenService::Instance().KillAll();
        obj = SceneObject::Create("Panel");
    }
    void TearDown() override {
        // A test may end with tweens still running whose callbacks hold references to its locals,
        // which are gone by now, so they are dropped before the base teardown.
        TweenService::Instance().KillAll();
        EngineTest::TearDown();
    }
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenService::Instance().Update(dt);
    }
    float ScaleX() const { return obj->GetTransform().LocalScale().x; }
    // Not owned by the fixture. Tests that destroy it do not touch it again.
    SceneObject* obj = nullptr;
};

TEST_F(TweenTest, CompletesAtTheEndOnceAndFreesItsRecord) {
    obj->GetTransform().SetLocalScale(glm::vec3(0.0f));
    int completions = 0;
    Tween t = Tweens::Scale(obj->GetTransform(), glm::vec3(1.0f), 1.0f).OnComplete([&] { ++completions; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // A step past the end shows that completion does not fire a second time.
    Step(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenService::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    obj->GetTransform().SetLocalScale(glm::vec3(0.0f));
    int completions = 0;
    Tween t = Tweens::Scale(obj->GetTransform(), glm::vec3(1.0f), 1.0f).OnComplete([&] { ++completions; });
    Step(0.25f);
    t.Kill();
    // Long enough to reach the end had the tween still been running, so the scale staying at 0.25
    // proves the kill took hold.
    Step(1.0f);
    EXPECT_FLOAT_EQ(ScaleX(), 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill();  // a stale handle does nothing
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    obj->GetTransform().SetLocalScale(glm::vec3(0.0f));
    int completions = 0;
    Tween t = Tweens::Scale(obj->GetTransform(), glm::vec3(2.0f), 1.0f).OnComplete([&] { ++completions; });
    Step(0.1f);
    // The jump to 2.0 and the completion both happen inside this call, with no further update.
    t.Kill(true);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

// Both numbers are fractions: At of the tween's duration, Expected of the way from start to end.
struct EaseCase {
    EEase Ease;
    float At;
    float Expected;
};

// Each case runs from 10 to 20 over 2 seconds. For InQuad at 0.5 that is one step of 1 second,
// 0.25 of the way, so 12.5.
TEST_F(TweenTest, EasedValuesAtGivenTimes) {
    const EaseCase cases[] = {
        {EEase::Linear, 0.5f, 0.5f},
        {EEase::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},  // ~0.2929 of the way
        {EEase::InSine, 0.25f, 1.0f - std::cos(3.14159265f / 8.0f)},
        {EEase::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {EEase::InQuad, 0.5f, 0.25f},
    };
    for (const auto& c : cases) {
        float value = 10.0f;
        Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 20.0f, 2.0f).SetEase(c.Ease);
        Step(c.At * 2.0f);
        EXPECT_NEAR(value, 10.0f + 10.0f * c.Expected, 1e-4f) << static_cast<int>(c.Ease) << " at " << c.At;
        // The callbacks refer to this iteration's value. Half-finished, the tween would otherwise
        // still be called in the next case's step, after that variable is gone.
        t.Kill();
    }
    EXPECT_NEAR(Evaluate(EEase::InSine, 0.5f), 0.2929f, 1e-4f);
}

// With overshoot off (less motion asked for) a bouncing curve settles at its end without passing it.
TEST(EaseTest, OvershootOffSettlesWithoutPassingTheEnd) {
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, Evaluate(EEase::OutBack, static_cast<float>(i) / 100));
    // Shows that the curve does pass its end by default; without this the second half could
    // succeed on a curve that never overshoots.
    EXPECT_GT(highest, 1.05f);
    SetEaseOvershoot(false);
    highest = 0.0f;
    float previous = 0.0f;
    bool rising = true;
    for (int i = 0; i <= 100; ++i) {
        const float v = Evaluate(EEase::OutBack, static_cast<float>(i) / 100);
        highest = std::max(highest, v);
        rising = rising && v >= previous;
        previous = v;
    }
    // The switch outlasts the test, so it is put back before the checks.
    SetEaseOvershoot(true);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_TRUE(rising);
    EXPECT_FLOAT_EQ(Evaluate(EEase::OutSine, 0.5f), std::sin(3.14159265f / 4.0f));  // others as they were
}

TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
    int completions = 0;
    Tween t = Tweens::Scale(obj->GetTransform(), glm::vec3(3.0f), 1.0f).OnComplete([&] { ++completions; });
    Step(0.5f);
    SceneObject::Destroy(obj);
    Step(0.1f);  // marked for destruction counts as gone
    EXPECT_FALSE(t.IsActive());
    World::ProcessDestroyQueue();
    Step(1.0f);
    // Completing through a handle whose tween has already died must not run the callback either.
    t.Complete();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenService::Instance().ActiveCount(), 0u);
}

// The callbacks alone say nothing about an object; passing obj as the last argument ties the tween
// to its life. It is destroyed before the first update, so the value stays exactly 0.
TEST_F(TweenTest, GenericTweenDiesWithItsOwner) {
    float value = 0.0f;
    bool done = false;
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, obj).OnComplete([&] {
        done = true;
    });
    SceneObject::Destroy(obj);
    World::ProcessDestroyQueue();
    Step(2.0f);
    EXPECT_FALSE(done);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheValueAndStartsFromTheValueAtItsEnd) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    value = 6.0f;  // changed by someone else during the delay
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    // Half the duration from 6 towards 10 gives 8. A start value read at creation would have given
    // 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, RewindAndRestartWithoutAutoKill) {
    float value = 0.0f;
    int completions = 0;
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completions; });
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.0f) << "rewound tweens wait paused";
    t.Restart();
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    Step(0.5f);
    // One completion for the first run and one for the run after Restart.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, YoyoLoopsReturnToTheStart) {
    float value = 0.0f;
    bool done = false;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetLoops(2, ELoopType::Yoyo)
        .OnComplete([&] { done = true; });
    // The duration is per loop: 1.5 seconds is one full pass out and half of the pass back,
    // crossed in a single update.
    Step(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenWhichRunsFromTheNextFrame) {
    float alpha = 0.0f;
    auto get = [&] { return alpha; };
    auto set = [&](float v) { alpha = v; };
    Tween second;
    Tweens::To(get, set, 1.0f, 0.1f).OnComplete([&] { second = Tweens::To(get, set, 0.0f, 0.1f); });
    Step(0.1f);
    // Still at the end value: the tween started by the callback was not advanced by the update
    // that created it.
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_TRUE(second.IsActive());
    Step(0.05f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    Step(0.05f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(alpha, 0.0f);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheRecordsNextTween) {
    float a = 0.0f, b = 0.0f;
    Tween first = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    first.Kill();
    Tween second = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    first.Kill();
    // Were this to reach the second tween, its delay would leave b at 0 after the half-second
    // step.
    first.SetDelay(5.0f);
    EXPECT_TRUE(second.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, SteadyUpdatesDoNotAllocate) {
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = SceneObject::Create("o");
        Tweens::Scale(o->GetTransform(), glm::vec3(2.0f), 100.0f);
        Tweens::Rotate(o->GetTransform(), 90.0f, 100.0f).SetLoops(-1);
    }
    // Work done only on a first update happens here, outside the count. The 100 frames that follow
    // cover 1.6 of the 100 seconds, so no tween ends while counting.
    Step(0.016f);
    Gobble::Test::AllocScope scope;
    Step(0.016f, 100);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace Engine
