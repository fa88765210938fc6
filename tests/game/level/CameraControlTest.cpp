#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

class CameraControlTest : public UnitsFixture {
protected:
    glm::vec3 CamPos() const { return camera->GetTransform().Position(); }
    float Size() const { return camera->GetCamera()->OrthographicSize; }
    void MovePlayer(glm::vec2 p) { player->GetTransform().SetPosition({p, 0.0f}); }
};

TEST_F(CameraControlTest, LevelInitShowsLayerZeroAtOnceWithoutPausing) {
    BuildLevel();
    // The level is torn down first so that the Init below is the call being observed.
    container->UnInit();
    GameManagerTestAccess::Set(true, false, false);
    // A size other than layer 0's 10 is set, so the expected 10 can only come from Init.
    camera->GetCamera()->OrthographicSize = 3.0f;
    // An unchanged count afterwards shows that the size was set directly and no zoom was started.
    const size_t tweensBefore = Engine::TweenService::Instance().ActiveCount();
    container->Init(camera, player);
    EXPECT_EQ(Size(), 10.0f);
    EXPECT_FALSE(camera->SizeChanging());
    EXPECT_EQ(Engine::TweenService::Instance().ActiveCount(), tweensBefore);
    EXPECT_FALSE(GameManager::Instance().IsPause());
}

// Map 100 x 60 around the origin, size 10, 16:9: the view is 35.56 x 20.
TEST_F(CameraControlTest, FollowsThePlayerInsideTheMapAndStopsAtItsEdges) {
    BuildLevel();
    InitLevel();
    EXPECT_NEAR(camera->ViewSize().x, 35.556f, 1e-3f);
    EXPECT_NEAR(camera->ViewSize().y, 20.0f, 1e-5f);
    struct Case {
        glm::vec2 Player;
        glm::vec2 Camera;
    };
    // The limit is half the map minus half the view: 50 - 17.778 = 32.222 across and 30 - 10 = 20
    // up and down. The last case lies just inside both limits.
    for (const Case c : {Case{{-5, 3}, {-5, 3}}, Case{{100, 100}, {32.222f, 20}},
                         Case{{-40, -25}, {-32.222f, -20}}, Case{{31, -19}, {31, -19}}}) {
        MovePlayer(c.Player);
        Frames(1);
        EXPECT_NEAR(CamPos().x, c.Camera.x, 1e-3f) << c.Player.x;
        EXPECT_NEAR(CamPos().y, c.Camera.y, 1e-3f) << c.Player.y;
        EXPECT_EQ(CamPos().z, -10.0f);
    }
}

// With EdgeKeep the view follows the fish past the map's edge: a fish held on any edge or corner
// (the fastest fish gets there first) stays in the middle half of the view (its centre a quarter of
// the view's width and height inside the screen), and the view goes no further past the map than
// that asks.
TEST_F(CameraControlTest, EdgeKeepHoldsTheFishWellInsideTheViewAtTheMapsEdges) {
    BuildLevel();
    camera->EdgeKeep = 0.5f;
    InitLevel();
    const float r = player->Radius();
    ASSERT_GT(r, 0.0f);
    const float x = 50.0f - r, y = 30.0f - r;  // the fish's centre held on the map
    const glm::vec2 room(35.556f * 0.25f, 20.0f * 0.25f);
    for (const glm::vec2 fish : {glm::vec2(x, 0), glm::vec2(-x, 0), glm::vec2(0, y), glm::vec2(0, -y),
                                 glm::vec2(x, y), glm::vec2(-x, -y), glm::vec2(x, -y), glm::vec2(-x, y)}) {
        MovePlayer(fish);
        Frames(1);
        const glm::vec2 off = fish - glm::vec2(CamPos());
        EXPECT_NEAR(std::fabs(off.x), fish.x == 0.0f ? 0.0f : room.x, 1e-3f) << fish.x << "," << fish.y;
        EXPECT_NEAR(std::fabs(off.y), fish.y == 0.0f ? 0.0f : room.y, 1e-3f) << fish.x << "," << fish.y;
    }
    // Inside the map's middle the camera sits on the fish, as without it.
    MovePlayer({12, -4});
    Frames(1);
    EXPECT_NEAR(CamPos().x, 12.0f, 1e-4f);
    EXPECT_NEAR(CamPos().y, -4.0f, 1e-4f);
}

TEST_F(CameraControlTest, NothingMovesTheCameraWhileNoLevelIsInitialised) {
    BuildLevel();
    InitLevel();
    Frames(1);
    const glm::vec3 before = CamPos();
    GameManagerTestAccess::Set(false, true, false);
    // The player moves while the level flag is off, so a camera that still followed would change
    // its position.
    MovePlayer({10, 10});
    Frames(2);
    EXPECT_EQ(CamPos(), before);
}

// Map 20 wide, view 35.56 wide: the lower bound (7.78) is above the upper (-7.78).
TEST_F(CameraControlTest, AViewWiderThanItsMapPinsTheCameraToABound) {
    const Engine::Rect narrow(-10, -30, 20, 60);
    BuildLevel({{0, 1.0f, 0, 10.0f, narrow}});
    InitLevel();
    struct Case {
        float PlayerX;
        float CameraX;
    };
    // The lower bound is tested first, so a player at 7.7 is below it and gets 7.778. A player at
    // 8 passes that test, is above the upper bound and gets -7.778.
    for (const Case c :
         {Case{-20, 7.778f}, Case{0, 7.778f}, Case{7.7f, 7.778f}, Case{8, -7.778f}, Case{30, -7.778f}}) {
        MovePlayer({c.PlayerX, 0});
        Frames(1);
        EXPECT_NEAR(CamPos().x, c.CameraX, 1e-3f) << c.PlayerX;
    }
}

TEST_F(CameraControlTest, AGrowthStepZoomsAfterTheScaleUpWhileTheGameIsPaused) {
    BuildLevel();
    InitLevel();
    StartLevel();
    layerCtrl->OnPlayerWeightChange(20);
    EXPECT_TRUE(GameManager::Instance().IsPause());
    Seconds(0.2f);
    EXPECT_EQ(Size(), 10.0f);  // waits for the player's 0.3 s scale-up
    // By now 0.64 s have passed, which covers the 0.3 s wait and the whole zoom.
    Seconds(0.44f);
    EXPECT_EQ(Size(), 20.0f);
    EXPECT_FALSE(GameManager::Instance().IsPause());
    EXPECT_FALSE(camera->SizeChanging());
    // The view is twice the orthographic size high.
    EXPECT_NEAR(camera->ViewSize().y, 40.0f, 1e-4f);
}

TEST_F(CameraControlTest, ASecondStepDuringAZoomRestartsItAndThePauseLastsUntilTheLastEnds) {
    BuildLevel();
    InitLevel();
    StartLevel();
    layerCtrl->OnPlayerWeightChange(20);
    Seconds(0.4f);
    layerCtrl->OnPlayerWeightChange(40);  // layer 2 while the first zoom runs
    Seconds(0.3f);                        // the first zoom would have ended by now
    EXPECT_TRUE(GameManager::Instance().IsPause());
    EXPECT_TRUE(camera->SizeChanging());
    // This is 0.64 s after the second step, the time one full step takes, so the restarted zoom
    // has just ended.
    Seconds(0.34f);
    EXPECT_FALSE(GameManager::Instance().IsPause());
    EXPECT_EQ(Size(), 25.0f);
}

TEST_F(CameraControlTest, AZoomRunningAtTeardownStillEndsAndUnpauses) {
    BuildLevel();
    InitLevel();
    StartLevel();
    layerCtrl->OnPlayerWeightChange(20);
    // Teardown comes right after the step, before any time has passed, so the wait and the zoom
    // both run without the level.
    container->UnInit();
    Seconds(0.7f);
    EXPECT_FALSE(GameManager::Instance().IsPause());
    EXPECT_EQ(Size(), 20.0f);
    layerCtrl->OnPlayerWeightChange(40);  // the camera no longer listens
    EXPECT_FALSE(GameManager::Instance().IsPause());
}

// A zoom still running when the next level is set up must not overwrite that level's view.
TEST_F(CameraControlTest, TheNextLevelsInitStopsAZoomLeftRunning) {
    BuildLevel();
    InitLevel();
    StartLevel();
    layerCtrl->OnPlayerWeightChange(20);
    Seconds(0.1f);
    container->UnInit();
    GameManagerTestAccess::Set(true, true, false);  // the next level waits behind the menu
    // The growth step raised the layer to 1, and Init shows the current layer, so it is reset by
    // hand.
    layerCtrl->CurLayerLv = 0;
    container->Init(camera, player);
    // One second is longer than a whole growth step, so a surviving zoom would have reached size
    // 20 by now.
    Seconds(1.0f);
    EXPECT_EQ(Size(), 10.0f);
    EXPECT_FALSE(camera->SizeChanging());
    // The pause belongs to the menu, and stopping the old zoom must not lift it.
    EXPECT_TRUE(GameManager::Instance().IsPause());
}

}  // namespace
}  // namespace UnitsTest
