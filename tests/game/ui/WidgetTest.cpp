// UIButton's click sound and cool-down, its hover and press events; UIClickSound; Empty4Raycast.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/SoundManager.h"
#include "game/ui/widgets/Empty4Raycast.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIClickSound.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

class WidgetTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        main->AddComponent<AndroidSoundTool>();
        sound = main->AddComponent<SoundManager>();
        sound->Initialize();  // loads btn1.mp3 as id 1, eat.mp3 as id 2
        // Drops the calls made while loading the sounds, so the tests see only what they trigger
        // themselves.
        plugin.Calls.clear();
    }

    // A 100×60 node at (50, 50) on the bottom canvas.
    Engine::SceneObject* MakeNode(const char* name) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name, &bottom->GetTransform(),
                                                             std::make_unique<Engine::RectTransform>());
        auto& rt = static_cast<Engine::RectTransform&>(o->GetTransform());
        // With anchors and pivot at the lower left corner, the position is that corner itself. The
        // node covers x 50 to 150 and y 50 to 110, which puts the point called inside, (100, 80),
        // at its centre.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({100, 60});
        rt.SetAnchoredPosition({50, 50});
        return o;
    }
    UIButton* MakeButton() {
        Engine::SceneObject* o = MakeNode("Button");
        o->AddComponent<Engine::Image>();
        auto* b = o->AddComponent<UIButton>();
        b->OnClick.AddListener([this] { ++clicks; });
        return b;
    }
    // Press and release over a point: two frames.
    static void Tap(glm::vec2 at) {
        // The frame between press and release lets the event system see them as two separate
        // states of the mouse.
        MouseDown(at);
        Frame();
        MouseUp(at);
        Frame();
    }

    SoundManager* sound = nullptr;
    int clicks = 0;
    const glm::vec2 inside{100, 80};
};

TEST_F(WidgetTest, TwoTapsWithinTheCoolDownGiveOneClickAndOneSound) {
    MakeButton();
    Frame();
    Tap(inside);
    // A tap itself takes two frames, so they are taken off the wait: the second tap starts 0.2 s
    // after the first. The same subtraction below puts the third at 0.2 + 0.4 = 0.6 s.
    RunFor(0.2f - 2.0f / 60.0f);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    // The first number is the id of the loaded sound, here 1 for btn1. A tap refused by the
    // cool-down must be silent as well as uncounted.
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{"play 1 1 1"});

    // 0.6 s after the first tap the button takes clicks again.
    RunFor(0.4f - 2.0f / 60.0f);
    Tap(inside);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(plugin.Count("play 1 1 1"), 2u);
}

TEST_F(WidgetTest, WithoutCoolDownEveryTapClicks) {
    UIButton* b = MakeButton();
    b->SetCDTimer(0.0f);
    Frame();
    Tap(inside);
    Tap(inside);
    EXPECT_EQ(clicks, 2);
    // With the cool-down at zero, the graphic is still open to raycasts right after a click.
    EXPECT_TRUE(b->Raycaster()->RaycastTarget());
}

TEST_F(WidgetTest, AButtonWithoutGraphicWarnsOnEachClickAndHasNoCoolDown) {
    Engine::SceneObject* o = MakeNode("Bare");
    auto* b = o->AddComponent<UIButton>();
    b->OnClick.AddListener([this] { ++clicks; });
    Engine::LogCapture log;
    // Pressed from code, since without a graphic there is nothing for the pointer to hit. Both
    // clicks get through, each with its own warning.
    b->Press();
    b->Press();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log.Count(std::string(UIButton::CDWarning)), 2u);
}

TEST_F(WidgetTest, ClickSoundFollowsTheButtonsSettingAndTheSoundSwitch) {
    UIButton* b = MakeButton();
    // Without this the cool-down could swallow the second and third press, and the click count
    // would not reach 3.
    b->SetCDTimer(0.0f);
    b->SetBtnSound("eat");
    b->Press();
    b->SetBtnNeedSound(false);
    b->Press();
    sound->SetSoundState(false);
    b->SetBtnNeedSound(true);
    b->Press();
    EXPECT_EQ(clicks, 3);
    // Only the first press is heard, as id 2 for eat. The button's own setting silences the second
    // and the global switch the third, though all three count as clicks.
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{"play 2 1 1"});
}

TEST_F(WidgetTest, HoverAndPressEventsFollowThePointer) {
    UIButton* b = MakeButton();
    std::vector<std::string> events;
    b->onHover.AddListener([&](bool on) { events.push_back(on ? "enter" : "exit"); });
    b->onPress.AddListener([&](bool on) { events.push_back(on ? "down" : "up"); });
    Frame();
    MouseMove(inside);
    Frame();
    // The pointer already hovers over this point, so the tap adds only down and up, without
    // another enter.
    Tap(inside);
    // Well outside the node, whose far corner is at (150, 110), so the pointer leaves it.
    MouseMove({300, 250});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
}

TEST_F(WidgetTest, InvisibleTargetDrawsNothingButCatchesAClickWithItsSound) {
    Engine::SceneObject* o = MakeNode("Catcher");
    auto* target = o->AddComponent<Empty4Raycast>();
    o->AddComponent<UIClickSound>();
    Engine::UIMesh mesh;
    target->BuildMesh(mesh);
    EXPECT_TRUE(mesh.Vertices.empty());
    Frame();
    // The mesh is empty, yet the node is found: being hit does not depend on having anything to
    // draw.
    EXPECT_EQ(Engine::EventSystem::RaycastObject(inside), o);
    Tap(inside);
    // No UIButton is involved. UIClickSound plays the default sound, id 1, for the click the
    // target catches.
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{"play 1 1 1"});
}

}  // namespace
}  // namespace GameUITest
