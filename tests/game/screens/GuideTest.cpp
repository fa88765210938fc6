// The new-player guide: shown at level start, hidden by any input, shown again after more than
// 30 s without input (not at exactly 30 s), hidden at completion with no idle time counted after
// it; the guide view never catches the pointer.

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/config/ConfigManger.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GuideManager.h"
#include "game/flow/LevelManager.h"
#include "game/screens/GuideUI.h"
#include "game/screens/ScreenTypes.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

class GuideTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterScreenTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger::Instance().Initialize();
        lm = main->AddComponent<LevelManager>();
        guide = main->AddComponent<GuideManager>();
        GameManager::Instance().Initialize();
        ui.Initialize();
        guide->Initialize();
        Frame();
    }
    void TearDown() override {
        GameManagerTestAccess::Set(false, false, false);
        GameUITestBase::TearDown();
    }
    // The level starts playing, as the game flow starts it.
    void StartLevel() {
        GameManagerTestAccess::Set(true, false, true);
        lm->OnLevelStart.Invoke();
    }
    bool GuideShown() const { return ui.IsTheUIShowing(GuideUI::NAME); }
    // Idle frames of exactly representable lengths, so the idle time is exact.
    static void Idle(float seconds, float dt = 0.5f) {
        for (float t = 0.0f; t < seconds; t += dt) Frame(dt);
    }
    static void Tap(glm::vec2 at) {
        MouseDown(at);
        Frame();
        MouseUp(at);
        Frame();  // the touch is still listed in the frame it ends
    }

    UIManager& ui = UIManager::Instance();
    LevelManager* lm = nullptr;
    GuideManager* guide = nullptr;
};

TEST_F(GuideTest, ShownAtStartHiddenByInputBackAfterMoreThanThirtyIdleSeconds) {
    EXPECT_FALSE(GuideShown());
    StartLevel();
    EXPECT_TRUE(GuideShown());
    Frame();
    EXPECT_TRUE(GuideShown());  // no input: it stays

    Tap({200, 150});
    EXPECT_FALSE(GuideShown());
    Idle(30.0f);
    EXPECT_FALSE(GuideShown());  // exactly 30 s is not more than 30 s
    Frame(0.1f);
    EXPECT_TRUE(GuideShown());

    // A held key counts as input as well as a touch does.
    Engine::Input::QueueKey(Engine::EKey::Space, true);
    Frame();
    EXPECT_FALSE(GuideShown());
    Idle(20.0f);
    EXPECT_FALSE(GuideShown());  // still held: no idle time
    Engine::Input::QueueKey(Engine::EKey::Space, false);
    Frame();
    Idle(30.0f);
    Frame(0.1f);
    EXPECT_TRUE(GuideShown());
}

TEST_F(GuideTest, ThePressThatStartedTheLevelDoesNotHideTheGuide) {
    MouseDown({200, 150});
    Frame();
    MouseUp({200, 150});
    Frame();  // the start button's click: the touch is still listed in this frame
    ASSERT_GT(Engine::Input::TouchCount(), 0);
    StartLevel();
    guide->OnFrame();  // later in the same frame, as the click's frame runs it
    EXPECT_TRUE(GuideShown());
    Frame();
    Frame();
    EXPECT_TRUE(GuideShown());
    Tap({200, 150});  // a new touch does
    EXPECT_FALSE(GuideShown());
}

TEST_F(GuideTest, CompletionHidesTheGuideAndStopsTheIdleCount) {
    StartLevel();
    ASSERT_TRUE(GuideShown());
    GameManagerTestAccess::Set(true, false, false);
    lm->OnLevelComplete.Invoke();
    EXPECT_FALSE(GuideShown());
    Idle(45.0f);
    EXPECT_FALSE(GuideShown());

    // The next level shows it again at its start.
    StartLevel();
    EXPECT_TRUE(GuideShown());
}

TEST_F(GuideTest, GuideLetsThePointerThrough) {
    StartLevel();
    ASSERT_TRUE(GuideShown());
    Frame();
    for (const glm::vec2 at :
         {glm::vec2(200, 150), glm::vec2(200, 100), glm::vec2(100, 150), glm::vec2(300, 200)})
        EXPECT_EQ(Engine::EventSystem::RaycastObject(at), nullptr) << at.x << "," << at.y;
}

}  // namespace
}  // namespace GameUITest
