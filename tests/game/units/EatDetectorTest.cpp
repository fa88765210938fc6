/*
 * Exercises the detector that guides the player to the nearest fish it can eat. The fixture wires
 * a detector with an arrow and a frame sprite, and the tests then place enemies, start the level
 * and read the chosen target and the guide back. Candidates are gathered at level start and again
 * on a weight change, while the nearest one is picked anew on a timer, so a test has to step
 * frames before it can expect a new target.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/units/PlayerEatDetector.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

class EatDetectorTest : public UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        BuildLevel();
        Engine::SceneObject* o = Engine::SceneObject::Create("EnemyDetector");
        detector = o->AddComponent<PlayerEatDetector>();
        Engine::SceneObject* arrow = Engine::SceneObject::Create("Arrow", &o->GetTransform());
        detector->TransArrow = &arrow->GetTransform();
        detector->SptsArrow = arrow->AddComponent<Engine::SpriteRenderer>();
        Engine::SceneObject* frame = Engine::SceneObject::Create("Frame", &o->GetTransform());
        detector->TransRect = &frame->GetTransform();
        detector->SptRect = frame->AddComponent<Engine::SpriteRenderer>();
        // The sprites and transforms are assigned before the pending starts run, and the starts
        // run before InitLevel, so the detector is wired by the time the level is set up.
        Engine::World::RunPendingStarts();
        InitLevel();
    }

    PlayerEatDetector* detector = nullptr;
};

// Distances are from the player at the origin: 8, 4 and 4 for the three candidates. The weight 11
// fish and the one already being eaten are closer, at about 1.4 and 2, but neither counts.
TEST_F(EatDetectorTest, PicksTheNearestEdibleCandidateEarlierFirstOnATie) {
    SpawnPlaced("Far", {8, 0}, 5);
    Enemy* tieFirst = SpawnPlaced("TieFirst", {0, 4}, 5);
    SpawnPlaced("TieSecond", {-4, 0}, 5);
    SpawnPlaced("Heavier", {1, 1}, 11);
    Enemy* eaten = SpawnPlaced("Eaten", {2, 0}, 5);
    eaten->BeEat(player);
    StartLevel();
    EXPECT_TRUE(detector->IsActive());
    EXPECT_EQ(detector->CanEatUnits().size(), 3u);
    EXPECT_EQ(detector->CurNearest(), tieFirst);
}

TEST_F(EatDetectorTest, RefreshesEveryThirdOfASecondAndRebuildsOnWeightChange) {
    Enemy* a = SpawnPlaced("A", {6, 0}, 5);
    StartLevel();
    ASSERT_EQ(detector->CurNearest(), a);
    Enemy* b = SpawnPlaced("B", {3, 0}, 5);  // not a candidate until the next rebuild
    Frames(20);
    EXPECT_EQ(detector->CurNearest(), a);
    player->CurWeight = 12;
    player->OnWeightChange.Invoke(12);
    // The weight event rebuilds the candidate list at once, so B is counted here, but the target
    // stays A until the timed refresh compares 3 with 6.
    EXPECT_EQ(detector->CanEatUnits().size(), 2u);
    EXPECT_EQ(detector->CurNearest(), a);  // the refresh has not run yet
    Frames(16);                            // past 0.3 s
    EXPECT_EQ(detector->CurNearest(), b);
}

TEST_F(EatDetectorTest, PointsTheArrowAndFramesTheTarget) {
    SpawnPlaced("Fish", {3, 4}, 5);  // disc radius 0.3
    StartLevel();
    Frames(1);
    EXPECT_TRUE(detector->SptsArrow->Enabled());
    EXPECT_TRUE(detector->SptRect->Enabled());
    const glm::vec3 arrow = detector->TransArrow->LocalPosition();
    EXPECT_NEAR(arrow.x, 0.72f, 1e-4f);  // along (0.6, 0.8), 1.2 × the player's scale away
    EXPECT_NEAR(arrow.y, 0.96f, 1e-4f);
    // The angle is measured from straight up: the direction (3, 4) lies at 53.13 degrees from the
    // x axis, and 53.13 - 90 = -36.87.
    EXPECT_NEAR(detector->TransArrow->LocalAngle(), -36.87f, 1e-2f);
    // The frame is 1.2 times the disc's diameter: 1.2 × 0.6 = 0.72.
    EXPECT_NEAR(detector->SptRect->Size.x, 0.72f, 1e-4f);
    EXPECT_NEAR(detector->TransRect->LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(detector->GuiderSize(), 1.0f);

    player->GetTransform().SetLocalScale(glm::vec3(2.0f));
    Frames(1);
    EXPECT_EQ(detector->GuiderSize(), 2.0f);
    EXPECT_EQ(detector->TransRect->LocalScale(), glm::vec3(2.0f));
    Frames(1);
    EXPECT_NEAR(detector->SptRect->Size.x, 0.36f, 1e-4f);  // 1.2 × 0.6 world units after the scale
}

TEST_F(EatDetectorTest, HidesTheGuideWhenTheTargetIsSwallowedAndSwitchesOffAtLevelComplete) {
    Enemy* fish = SpawnPlaced("Fish", {3, 4}, 5);
    StartLevel();
    Frames(1);
    player->Eat(fish);
    Frames(1);
    EXPECT_FALSE(detector->SptsArrow->Enabled());
    EXPECT_FALSE(detector->SptRect->Enabled());
    lm->OnLevelComplete.Invoke();
    EXPECT_FALSE(detector->IsActive());
    EXPECT_TRUE(detector->CanEatUnits().empty());
    detector->ActiveDetector(false);  // already off: nothing
    EXPECT_FALSE(detector->IsActive());
}

TEST_F(EatDetectorTest, ADestroyedCandidateIsSkipped) {
    Enemy* near = SpawnPlaced("Near", {1, 0}, 5);
    Enemy* far = SpawnPlaced("Far", {5, 0}, 5);
    StartLevel();
    ASSERT_EQ(detector->CurNearest(), near);
    // No weight change follows, so nothing asks for a rebuild and the next timed pick must pass
    // over the destroyed fish.
    Engine::SceneObject::Destroy(&near->GetSceneObject());
    Frames(17);
    EXPECT_EQ(detector->CurNearest(), far);
}

}  // namespace
}  // namespace UnitsTest
