// Touch input: pointer events from the first touch, touches on UI ignored, the held drag, the
// joystick view's geometry and when the joystick shows.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/input/InputControl.h"
#include "game/input/JoystickManager.h"
#include "game/input/JoystickUI.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

// Records the input control's events as text: "down", "move 30,0", "up".
class EventRecorder : public Engine::Object {
public:
    std::vector<std::string> Events;
    void Down() { Events.emplace_back("down"); }
    // The casts drop any fraction, so the text shows whole units only.
    void Move(glm::vec2 d) {
        Events.push_back("move " + std::to_string(static_cast<int>(d.x)) + "," +
                         std::to_string(static_cast<int>(d.y)));
    }
    void Up() { Events.emplace_back("up"); }
    // Adds one listener to each of the three events. The joystick test counts on this when it
    // expects exactly one listener after the view has closed.
    void Listen(InputControl& input) {
        input.OnPointerDown.Add(Extend::Event::Callback<>::Bind<&EventRecorder::Down>(this));
        input.OnPointerMove.Add(Extend::Event::Callback<glm::vec2>::Bind<&EventRecorder::Move>(this));
        input.OnPointerUp.Add(Extend::Event::Callback<>::Bind<&EventRecorder::Up>(this));
    }
};

class InputControlTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        // The control is left disabled here, so a test that wants events has to call
        // SetEnable(true) itself.
        input = main->AddComponent<InputControl>();
        recorder.Listen(*input);
    }
    InputControl* input = nullptr;
    EventRecorder recorder;
};

TEST_F(InputControlTest, AHeldDragKeepsReportingTheVectorFromTheTouchDownPoint) {
    input->SetEnable(true);
    MouseDown({100, 100});
    Frame();
    MouseMove({130, 100});
    Frame();
    Frame();
    Frame();
    MouseUp({130, 100});
    Frame();
    // The first frame of a touch raises "down" and a move of zero. The three frames after the drag
    // each report 30,0 although the pointer rests, and the release frame reports it once more
    // before "up".
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"down", "move 0,0", "move 30,0", "move 30,0",
                                                         "move 30,0", "move 30,0", "up"}));
    // A frame without a touch adds nothing, so the count stays at seven.
    Frame();
    EXPECT_EQ(recorder.Events.size(), 7u);
}

// The control is never enabled here, so a complete touch passes without an event.
TEST_F(InputControlTest, NothingIsRaisedWhileDisabled) {
    MouseDown({100, 100});
    Frame();
    MouseUp({100, 100});
    Frame();
    EXPECT_EQ(recorder.Events, std::vector<std::string>{});
}

TEST_F(InputControlTest, ATouchThatBeganOnUIIsNeverFollowed) {
    input->SetEnable(true);
    Engine::SceneObject* button = Engine::SceneObject::Create("Button", &bottom->GetTransform(),
                                                              std::make_unique<Engine::RectTransform>());
    // The cast is valid because the button was created with a RectTransform just above.
    auto& rt = static_cast<Engine::RectTransform&>(button->GetTransform());
    // With anchors and pivot at the corner and no offset, the button covers 0 to 100 in both
    // directions. The point (50, 50) is on it and (250, 200) is well outside.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({0, 0});
    button->AddComponent<Engine::Image>();
    Frame();

    // Down on the button, dragged off it and released: no event at all.
    MouseDown({50, 50});
    Frame();
    MouseMove({250, 200});
    Frame();
    Frame();
    MouseUp({250, 200});
    Frame();
    EXPECT_EQ(recorder.Events, std::vector<std::string>{});

    // A new touch outside the UI is followed.
    MouseDown({250, 200});
    Frame();
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"down", "move 0,0"}));
}

TEST_F(InputControlTest, SwitchingInputOffRaisesPointerUpWhileTheFingerIsDown) {
    input->SetEnable(true);
    MouseDown({100, 100});
    Frame();
    input->SetInputState(false);
    MouseMove({150, 100});
    Frame();
    // The "up" comes without any release of the pointer, and the move to 150 is not reported. A
    // listener that began a drag is thus told that it ended.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"down", "move 0,0", "up"}));
    EXPECT_FALSE(input->IsEnable());
}

class JoystickTest : public InputControlTest {
protected:
    // Builds on the input fixture, so the recorder stays subscribed beside the joystick view.
    void SetUp() override {
        InputControlTest::SetUp();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        UIManager::Instance().Initialize();
        input->SetEnable(true);
    }
    JoystickUI* View() {
        // The cast gives null when the opened view is of another type, so the result is checked
        // before use.
        return dynamic_cast<JoystickUI*>(UIManager::Instance().GetOpenedUI(JoystickUI::NAME));
    }
    bool Showing() { return UIManager::Instance().IsTheUIShowing(JoystickUI::NAME); }
};

TEST_F(JoystickTest, KnobStopsAt75UnitsAndTheTurnedBorderShowsBeyond) {
    UIManager::Instance().ShowGameUI(JoystickUI::NAME);
    JoystickUI* stick = View();
    ASSERT_NE(stick, nullptr);
    Frame();
    EXPECT_FALSE(stick->Img_BG->Enabled());
    EXPECT_FALSE(stick->Img_FG->Enabled());

    // The canvas maps view units 1:1 to pixels; the view's origin is the screen centre (200, 150).
    MouseDown({100, 100});
    Frame();
    // The touch at (100, 100) minus the centre (200, 150) gives (-100, -50).
    EXPECT_EQ(stick->DownPos(), glm::vec2(-100, -50));
    EXPECT_EQ(stick->RTrans_BG->AnchoredPosition(), glm::vec2(-100, -50));
    EXPECT_TRUE(stick->Img_BG->Enabled());
    EXPECT_TRUE(stick->Img_FG->Enabled());
    EXPECT_FALSE(stick->Img_Border->Enabled());

    MouseMove({300, 100});  // 200 units to the right
    Frame();
    // The knob moves 75 of the 200 units, from -100 to -25, and its height does not change.
    EXPECT_EQ(stick->RTrans_FG->AnchoredPosition(), glm::vec2(-25, -50));
    EXPECT_TRUE(stick->Img_Border->Enabled());
    // A drag straight to the right turns the border by -90 degrees.
    EXPECT_NEAR(stick->Trans_Border->LocalAngle(), -90.0f, 1e-3f);

    MouseMove({100, 160});  // 60 units up: inside the ring again
    Frame();
    // Sixty units are within the limit of 75, so the knob follows in full, from -50 to 10.
    EXPECT_EQ(stick->RTrans_FG->AnchoredPosition(), glm::vec2(-100, 10));
    EXPECT_FALSE(stick->Img_Border->Enabled());

    MouseUp({100, 160});
    Frame();
    EXPECT_FALSE(stick->Img_BG->Enabled());
    EXPECT_FALSE(stick->Img_FG->Enabled());

    // Closed, it no longer follows the pointer.
    UIManager::Instance().CloseGameUI(JoystickUI::NAME);
    // The one listener left is the recorder, which shows that the view has removed its own.
    EXPECT_EQ(input->OnPointerDown.Count(), 1u);
}

TEST_F(JoystickTest, TheStickShowsOnlyWhilePlayingAndSwitchedOn) {
    JoystickManager& joystick = JoystickManager::Instance();
    joystick.Initialize();
    EXPECT_TRUE(joystick.JoystickOn);  // fresh install

    joystick.SetJoystickState(false);
    // The default of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(Engine::Settings::GetInt(JoystickManager::StateKey, -1), 0);
    // Showing needs both a running level and the switch. With the switch off, the level start is
    // only remembered, which is why switching on afterwards shows the stick at once.
    joystick.ShowJoyStickUI(true);  // a level starts
    EXPECT_FALSE(Showing());
    joystick.SetJoystickState(true);  // switched on during play
    EXPECT_TRUE(Showing());
    joystick.ShowJoyStickUI(false);  // the level is completed
    EXPECT_FALSE(Showing());

    // Switched on in the menu: stored, nothing shown until a level starts.
    joystick.SetJoystickState(false);
    joystick.SetJoystickState(true);
    EXPECT_EQ(Engine::Settings::GetInt(JoystickManager::StateKey, -1), 1);
    EXPECT_FALSE(Showing());
    joystick.ShowJoyStickUI(true);
    EXPECT_TRUE(Showing());
    joystick.ShowJoyStickUI(false);

    // Writing the setting directly and initialising again shows that the switch is read back from
    // the settings.
    Engine::Settings::SetInt(JoystickManager::StateKey, 0);
    joystick.Initialize();
    EXPECT_FALSE(joystick.JoystickOn);
}

TEST_F(JoystickTest, FollowingAHeldDragAllocatesNothing) {
    UIManager::Instance().ShowGameUI(JoystickUI::NAME);
    MouseDown({100, 100});
    Frame();
    MouseMove({300, 140});
    // The drag is processed before counting begins, so work done once when the border first
    // appears is not measured.
    Frame();
    Frame();
    // Room is made in advance because each event adds an entry, and a growing vector would count
    // as an allocation.
    recorder.Events.reserve(recorder.Events.size() + 16);
    Gobble::Test::AllocScope scope;
    // Only the input control and its listeners run here. A whole frame would also count the work
    // of other systems.
    for (int i = 0; i < 5; ++i) input->OnFrame();
    EXPECT_EQ(scope.Count(), 0u);  // the recorder's short texts stay inside the strings
    EXPECT_EQ(recorder.Events.back(), "move 200,40");
}

}  // namespace
}  // namespace GameUITest
