// The tween-animation component: a content-configured pop-in that plays on enable, restarts,
// rewinds, and stops when its object goes inactive.

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

class TweenAnimationTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        RegisterAllTypes();
        EngineTest::SetUp();
        // The tween service is shared by the whole process, so tweens left by another test would
        // otherwise run on in this one.
        TweenService::Instance().KillAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TweenService::Instance().KillAll();
    }
    AnimSystem system;
};

TEST_F(TweenAnimationTest, PanelPopsInFromContentAndReplays) {
    bool fatal = false;
    // From and To take four numbers whatever the kind: Scale uses the first three here and Fade
    // the first one.
    const Json scene = Json::parse(R"({"objects": [{"name": "Panel", "components": [
        {"type": "Engine.SpriteRenderer"},
        {"type": "Engine.TweenAnimation", "fields": {"Kind": "Scale", "From": [0, 0, 0, 0], "To": [1, 1, 1, 0],
                                                     "Duration": 0.3}},
        {"type": "Engine.TweenAnimation", "fields": {"Kind": "Fade", "From": [0, 0, 0, 0], "To": [1, 0, 0, 0],
                                                     "Duration": 0.3, "Id": "fade"}}]}]})");
    ASSERT_EQ(Serialization::BuildScene(scene, "Pop.scene.json", fatal), 0);
    SceneObject* panel = SceneObject::Find("/Panel");
    ASSERT_NE(panel, nullptr);
    auto* sprite = panel->GetComponent<SpriteRenderer>();
    std::vector<TweenAnimation*> anims;
    panel->GetComponents(anims);
    ASSERT_EQ(anims.size(), 2u);
    int completions = 0;
    // Set on the scale animation alone, so the fade ending in the same step does not add to the
    // count.
    anims[0]->SetOnComplete([&] { ++completions; });

    // Half of the 0.3 s duration gives exactly 0.5 in both values, so without an ease in the
    // content the motion is linear.
    system.Animate(0.15f);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->Color.A, 0.5f, 1e-4f);
    system.Animate(0.15f);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(anims[0]->IsComplete());

    // Works on an animation that has already completed, and puts the From value back at once,
    // without a step.
    anims[0]->Rewind();
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.0f, 1e-4f);
    anims[0]->Restart();
    system.Animate(0.3f);
    EXPECT_EQ(completions, 2);

    // Hidden midway: it stops; shown again: it plays from the start.
    panel->SetActive(false);
    system.Animate(0.1f);
    panel->SetActive(true);
    // 0.075 / 0.3 = 0.25 counts from the moment the panel is shown again. Had the 0.1 s spent
    // hidden counted too, the scale would be about 0.58.
    system.Animate(0.075f);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace Engine
