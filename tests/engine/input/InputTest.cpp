// Input state over frames: touch phases from the mouse and from fingers, the rule that a begin
// and an end never share a frame, keys, and the virtual touch that keys and a stick drive.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Vibration.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/Asserts.h"

namespace Engine {
namespace {

// Drives the static Input state one frame at a time and reads back what a game would see. Queued
// events show up only once Frame() has run Input::BeginFrame, so a test queues, calls Frame and
// then reads. Most tests queue straight into Input; the polled one goes through SDL's event queue
// and InputSystem instead. The state outlives a test, so the fixture resets it on both sides. This
// screen size puts the centre at (100, 50), where the virtual touch begins.
constexpr glm::vec2 kScreen{200.0f, 100.0f};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static void Frame() { Input::BeginFrame(kScreen); }
};

TEST_F(InputTest, MouseActsAsTheFirstTouch) {
    Input::QueuePointer(EPointerEvent::Down, {10, 20});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.FingerId, Input::kMouseFinger);
    EXPECT_EQ(t.Phase, ETouchPhase::Began);
    EXPECT_EQ(t.Position, glm::vec2(10, 20));
    EXPECT_TRUE(Input::GetPointerButtonDown(EPointerButton::Left));

    // A frame with no events still ages the state: Began turns to Stationary and the button's down
    // edge is gone, while the held state stays.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Stationary);
    EXPECT_FALSE(Input::GetPointerButtonDown(EPointerButton::Left));
    EXPECT_TRUE(Input::GetPointerButton(EPointerButton::Left));

    // Two moves in one frame merge into one. The position is the last one, and the delta runs from
    // where the previous frame left the touch: (30, 25) - (10, 20) = (20, 5), not the (15, 5) of
    // the last hop.
    Input::QueuePointer(EPointerEvent::Move, {15, 20});
    Input::QueuePointer(EPointerEvent::Move, {30, 25});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.Phase, ETouchPhase::Moved);
    EXPECT_EQ(t.Position, glm::vec2(30, 25));
    EXPECT_EQ(t.DeltaPosition, glm::vec2(20, 5));  // over the whole frame
    EXPECT_EQ(t.StartPosition, glm::vec2(10, 20));

    // The release carries its own position, and the ended touch stays readable for exactly one
    // frame before the count drops to 0.
    Input::QueuePointer(EPointerEvent::Up, {31, 25});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(31, 25));
    EXPECT_TRUE(Input::GetPointerButtonUp(EPointerButton::Left));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Other buttons are buttons, not touches; moving without a button is no touch either.
    Input::QueuePointer(EPointerEvent::Down, {5, 5}, EPointerButton::Right);
    // The left button is up here, so this move shifts the pointer but starts no touch, even with
    // the right button held.
    Input::QueuePointer(EPointerEvent::Move, {6, 6});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetPointerButtonDown(EPointerButton::Right));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(6, 6));
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillShowBeganThenEnded) {
    // One queue is spread over two frames: the first takes the press alone, the second takes the
    // release and the key behind it, and the third finds nothing left. Without the wait a quick
    // tap would lose one of its two phases.
    Input::QueuePointer(EPointerEvent::Down, {50, 50});
    Input::QueuePointer(EPointerEvent::Up, {50, 50});
    Input::QueueKey(EKey::Space, true);  // queued after the release: waits with it
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Began);
    EXPECT_FALSE(Input::GetKey(EKey::Space));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(EKey::Space));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersAreTouchesInTheOrderTheyBegan) {
    // The ids run 7 then 3 on purpose: a list sorted by id would put finger 3 first and fail
    // below.
    Input::QueueFinger(7, EPointerEvent::Down, {10, 10});
    Frame();
    Input::QueueFinger(3, EPointerEvent::Down, {90, 90});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).Phase, ETouchPhase::Began);
    Input::QueueFinger(7, EPointerEvent::Up, {10, 10});
    // The first frame still counts finger 7, as Ended; the second drops it and finger 3 slides
    // from index 1 to 0. An index therefore does not name a finger from frame to frame, but
    // FingerId does.
    Frame();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 3);  // now the first touch
    // Moves and ends of unknown fingers are ignored.
    Input::QueueFinger(99, EPointerEvent::Move, {1, 1});
    Input::QueueFinger(98, EPointerEvent::Up, {1, 1});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
}

// Asking for a touch that is not there is a programming error; a release build answers with a
// default touch.
TEST_F(InputTest, TouchIndexOutOfRangeFailsAnAssertion) {
    Input::QueueFinger(7, EPointerEvent::Down, {10, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    if (kAssertsEnabled) {
        EXPECT_TRUE(Gobble::Test::FailsAssertion([] { Input::GetTouch(1); }, "GetTouch"));
        EXPECT_TRUE(Gobble::Test::FailsAssertion([] { Input::GetTouch(-1); }, "GetTouch"));
    }
    // The recorder collects the failures so that the calls below return and their default touch
    // can be checked. Two bad indices, one too high and one negative, give two messages where
    // asserts are on.
    Gobble::Test::AssertRecorder asserts;
    EXPECT_EQ(Input::GetTouch(1).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).Position, glm::vec2(0.0f));
    EXPECT_EQ(asserts.Messages().size(), kAssertsEnabled ? 2u : 0u);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 7);
}

TEST_F(InputTest, KeysAreHeldPressedAndReleased) {
    Input::QueueKey(EKey::A, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(EKey::A));
    EXPECT_TRUE(Input::GetKey(EKey::A));
    EXPECT_TRUE(Input::AnyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(EKey::A));
    EXPECT_TRUE(Input::GetKey(EKey::A));
    Input::QueueKey(EKey::A, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(EKey::A));
    EXPECT_FALSE(Input::GetKey(EKey::A));
    EXPECT_FALSE(Input::GetKey(EKey::Count));  // out of range is never held
}

TEST_F(InputTest, KeyboardDrivesAVirtualTouchFromTheScreenCentre) {
    Input::SetVirtualTouchRadius(40.0f);
    struct Case {
        std::vector<EKey> keys;
        glm::vec2 position;  // where the touch sits while held
    };
    // The share of each axis on a diagonal: 40 / 1.414 is about 28.28, so W and D together aim at
    // (128.28, 78.28), still 40 from the centre. Adding the two keys unscaled would give (140,
    // 90), about 56.6 away.
    const float d = 40.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {{EKey::Right}, {140, 50}},
        {{EKey::A}, {60, 50}},
        {{EKey::W}, {100, 90}},
        {{EKey::Down}, {100, 10}},
        {{EKey::W, EKey::D}, {100 + d, 50 + d}},  // diagonals are not longer
        {{EKey::Left, EKey::Right}, {100, 50}},   // opposite keys cancel...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Input::KeyName(c.keys[0]));
        // SetUp runs once per test, not per case, so keys and touches of the case before are
        // cleared here. The radius is set after the reset, so each case has 40 whatever the reset
        // does to it.
        Input::Reset();
        Input::SetVirtualTouchRadius(40.0f);
        for (EKey k : c.keys) Input::QueueKey(k, true);
        Frame();
        if (c.position == glm::vec2(100, 50)) {  // ...and make no touch
            EXPECT_EQ(Input::TouchCount(), 0);
            continue;
        }
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).FingerId, Input::kVirtualFinger);
        EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(100, 50));
        // The direction shows only in the second frame. The touch has to begin at the centre
        // first, so that its path from start to position gives the way the keys point.
        Frame();
        EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Moved);
        EXPECT_NEAR(Input::GetTouch(0).Position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(Input::GetTouch(0).Position.y, c.position.y, 1e-3f);
        Frame();
        EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Stationary);  // held still away from the centre
        // All keys go up within one frame; letting go of W before D would turn the touch toward
        // the right instead of ending it.
        for (EKey k : c.keys) Input::QueueKey(k, false);
        Frame();
        EXPECT_EQ(Input::GetTouch(0).Phase, ETouchPhase::Ended);
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(InputTest, StickDrivesTheVirtualTouchBeyondItsDeadZone) {
    Input::SetVirtualTouchRadius(50.0f);
    Input::SetStick({0.1f, 0.1f});  // resting drift
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::SetStick({0.0f, -1.0f});
    Frame();
    // The first frame begins the touch at the centre, the second moves it by the full radius:
    // (100, 50) + 50 * (0, -1) = (100, 0). With y up, a negative stick y points down the screen.
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(100, 0));
    EXPECT_EQ(Input::VirtualDirection(), glm::vec2(0, -1));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Goes by number, so a key added before Count without a name of its own fails here: a missing
    // name reads back as None, and a shared one can lead back to only one of its keys.
    for (int i = 1; i < static_cast<int>(EKey::Count); ++i) {
        const auto k = static_cast<EKey>(i);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(k)), k) << Input::KeyName(k);
    }
    // Names match in lower case too, "Enter" is a second name for Return, and an unknown or empty
    // name gives None instead of failing.
    EXPECT_EQ(Input::KeyFromName("space"), EKey::Space);
    EXPECT_EQ(Input::KeyFromName("Enter"), EKey::Return);
    EXPECT_EQ(Input::KeyFromName("NoSuchKey"), EKey::None);
    EXPECT_EQ(Input::KeyFromName(""), EKey::None);
}

// Through the real poller: SDL's window coordinates (y down) arrive bottom-left, y up.
TEST_F(InputTest, PolledMouseEventsAreFlippedToBottomLeftPixels) {
    RenderDeviceDesc desc;
    desc.Headless = true;
    desc.Width = 200;
    desc.Height = 100;
    auto device = RenderDevice::Create(desc);
    InputSystem input(true);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_D;
    ASSERT_EQ(SDL_PushEvent(&k), 1);
    input.BeginFrame();
    // At least one, not exactly one: D is also a direction key and may raise a virtual touch in
    // the same frame. The mouse must still come first. Its y is flipped by the height, 100 - 20 =
    // 80, and x stays 10.
    ASSERT_GE(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(10, 80));
    EXPECT_TRUE(Input::GetKeyDown(EKey::D));
    input.Shutdown();
}

TEST_F(InputTest, WithoutAGamepadVibrationDoesNothing) {
    EXPECT_FALSE(Vibration::HasVibrator());
    // There is no result to read; the test passes if a normal and a negative duration both return
    // quietly.
    Vibration::Vibrate(200);
    Vibration::Vibrate(-5);
}

}  // namespace
}  // namespace Engine
