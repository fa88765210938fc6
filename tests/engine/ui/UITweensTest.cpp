// Tweens on UI targets and the tween-animation component on UI nodes.

#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"

namespace Engine::Test {
namespace {

class UITweensTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The tween service is a singleton, so a tween left by an earlier test would otherwise run
        // on in this one.
        TweenService::Instance().KillAll();
    }
    void TearDown() override {
        // Tweens go first, while the widgets they write to still exist.
        TweenService::Instance().KillAll();
        UITest::TearDown();
    }
    AnimSystem anim;
};

TEST_F(UITweensTest, SliderScrollAndGroupTweensReachTheirEnds) {
    auto* group = MakeNode("Panel", canvas, {0, 0, 100, 100})->AddComponent<CanvasGroup>();
    auto* slider = MakeNode("Bar", canvas, {0, 0, 100, 10})->AddComponent<Slider>();
    std::vector<float> values;
    slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
    SceneObject* view = MakeNode("List", canvas, {0, 100, 100, 100});
    auto* scroll = view->AddComponent<ScrollView>();
    // Content 400 high in a view 100 high leaves 300 to scroll; at y = -300 its top edge meets the
    // view's.
    SceneObject* content = MakeNode("Content", view, {0, -300, 100, 400});
    scroll->Content = &Rt(content);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();

    bool done = false;
    Tweens::Fade(*group, 0.0f, 1.0f);
    // InSine at half time is 1 - cos(45 degrees) = 0.29289, so the slider is at about 0.234 then,
    // while the other two tweens, with no ease set, are half-way.
    Tweens::Value(*slider, 0.8f, 1.0f).SetEase(EEase::InSine);
    Tweens::VerticalNormalizedPosition(*scroll, 1.0f, 1.0f).OnComplete([&] { done = true; });
    anim.Animate(0.5f);
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(slider->Value(), 0.8f * 0.29289f, 1e-4f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-3f);
    anim.Animate(0.5f);
    EXPECT_NEAR(group->Alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(slider->Value(), 0.8f, 1e-4f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(values.size(), 2u) << "the slider reports each step of the tween";
}

// The image is added first, so a search that took the first component able to fade would pick it.
// Half of the 0.2 s fade must show in the group's alpha while the image keeps its alpha of 1.
TEST_F(UITweensTest, FadeAnimationPrefersTheCanvasGroupOverAGraphic) {
    SceneObject* panel = MakeNode("Panel", canvas, {0, 0, 100, 100});
    auto* image = panel->AddComponent<Image>();  // first on the object
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* fade = panel->AddComponent<TweenAnimation>();
    // With this off, Restart is what starts the animation, after its kind, ends and duration are
    // set.
    fade->PlayOnEnable = false;
    fade->Kind = ETweenKind::Fade;
    fade->From = glm::vec4(0.0f);
    fade->To = glm::vec4(1.0f);
    fade->Duration = 0.2f;
    fade->Restart();
    anim.Animate(0.1f);
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
    EXPECT_EQ(image->GetColor().A, 1.0f);

    // A colour animation on a UI graphic.
    auto* tint = panel->AddComponent<TweenAnimation>();
    tint->PlayOnEnable = false;
    tint->Kind = ETweenKind::Color;
    tint->From = glm::vec4(1, 1, 1, 1);
    tint->To = glm::vec4(1, 0, 0, 1);
    tint->Duration = 0.2f;
    tint->Restart();
    anim.Animate(0.2f);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(UITweensTest, TweenOnADestroyedWidgetDiesQuietly) {
    SceneObject* o = MakeNode("Bar", canvas, {0, 0, 100, 10});
    auto* slider = o->AddComponent<Slider>();
    bool done = false;
    Tween t = Tweens::Value(*slider, 1.0f, 1.0f).OnComplete([&] { done = true; });
    anim.Animate(0.5f);
    // The destruction is queued, so the queue has to run before the tween is stepped again. The
    // last step would take the tween past its end, 0.5 + 1.0 against a duration of 1.0, so one
    // that lived on would have called OnComplete.
    SceneObject::Destroy(o);
    World::ProcessDestroyQueue();
    anim.Animate(1.0f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace Engine::Test
