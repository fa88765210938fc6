// Holding play for an outside reason (the options panel, a lost focus): creatures, spawn clocks and
// skill timers stand still until the last reason is let go.

#include <gtest/gtest.h>

#include "engine/physics/RigidBody2D.h"
#include "game/core/Const.h"
#include "game/flow/GameManager.h"
#include "game/flow/SkillCommand_Timer.h"
#include "game/flow/SkillManager.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

using Reason = GameManager::EPauseReason;

class PauseTest : public UnitsFixture {
protected:
    void TearDown() override {
        GameManager::Instance().SetPause(Reason::Options, false);
        GameManager::Instance().SetPause(Reason::Focus, false);
        UnitsFixture::TearDown();
    }
};

TEST_F(PauseTest, ReasonsHoldPlayUntilTheLastOneIsLetGo) {
    BuildLevel();
    InitLevel();
    StartLevel();
    GameManager& game = GameManager::Instance();
    ASSERT_TRUE(game.IsPlaying());
    game.SetPause(Reason::Options, true);
    game.SetPause(Reason::Options, true);  // twice is once
    game.SetPause(Reason::Focus, true);
    EXPECT_FALSE(game.IsPlaying());
    game.SetPause(Reason::Focus, false);
    EXPECT_FALSE(game.IsPlaying());  // the options still hold it
    EXPECT_TRUE(game.IsPausedBy(Reason::Options));
    game.SetPause(Reason::Options, false);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_TRUE(game.IsLvStart());  // holding play never ends the level

    // The camera zoom's own pause is a separate switch: letting a reason go does not end it.
    game.PauseGame(true);
    game.SetPause(Reason::Focus, true);
    game.SetPause(Reason::Focus, false);
    EXPECT_FALSE(game.IsPlaying());
    game.PauseGame(false);
    EXPECT_TRUE(game.IsPlaying());
}

TEST_F(PauseTest, CreaturesStandStillWhilePlayIsHeld) {
    BuildLevel();
    Enemy* e = SpawnPlaced("Drifter", {10, 0}, 5);
    InitLevel();
    StartLevel();
    Engine::RigidBody2D* body = e->Rigid2D.Get();
    ASSERT_NE(body, nullptr);
    body->SetVelocity({2.0f, 0.0f});
    Seconds(0.5f);
    const float movedWhilePlaying = e->Trans().Position().x - 10.0f;
    EXPECT_GT(movedWhilePlaying, 0.5f);

    GameManager::Instance().SetPause(Reason::Options, true);
    Frames(2);  // the pause reaches the body on the next physics step
    const glm::vec3 held = e->Trans().Position();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(e->Trans().Position().x, held.x);
    EXPECT_FLOAT_EQ(e->Trans().Position().y, held.y);
    EXPECT_FLOAT_EQ(player->Trans().Position().x, 0.0f);

    // Let go, it is pushed again as its tree would push it, and moves.
    GameManager::Instance().SetPause(Reason::Options, false);
    body->SetVelocity({2.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_GT(e->Trans().Position().x, held.x + 0.5f);
}

TEST_F(PauseTest, ARunningSkillCoolDownStandsStillWhilePlayIsHeld) {
    BuildLevel();
    auto* skills = Engine::SceneObject::Create("Skills")->AddComponent<SkillManager>();
    skills->Initialize();
    InitLevel();
    StartLevel();
    skills->PlaySkill(ESkillType::SpeedUp);
    ASSERT_EQ(skills->ActiveSkills().size(), 1u);
    auto* timed = dynamic_cast<Skill::SkillCommand_Timer*>(skills->ActiveSkills().front().get());
    ASSERT_NE(timed, nullptr);
    // Through the active phase into the cool-down.
    Seconds(static_cast<float>(GameLogic::Const::SkillInfos[0].Duration) + 1.0f);
    ASSERT_EQ(timed->State, ESkillState::CD);
    const float left = timed->TimerFactor();

    GameManager::Instance().SetPause(Reason::Focus, true);
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(timed->TimerFactor(), left);
    GameManager::Instance().SetPause(Reason::Focus, false);
    Seconds(1.0f);
    EXPECT_NEAR(timed->TimerFactor(), left - 1.0f, 0.05f);
}

}  // namespace
}  // namespace UnitsTest
