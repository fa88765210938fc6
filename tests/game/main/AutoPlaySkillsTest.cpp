// The bot's reading of the HUD's skill buttons: which one it clicks and when, and how it counts
// uses, on the shipped HUD template.

#include <gtest/gtest.h>

#include <memory>

#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/SkillManager.h"
#include "game/main/AutoPlaySkills.h"
#include "game/screens/GameUI.h"
#include "tests/support/LevelScreenTest.h"

namespace GameUITest {
namespace {

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;
using GameLogic::AutoPlaySkills;
using GameLogic::ESkillType;

class AutoPlaySkillsTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        UIManager::Instance().Initialize();
        main->AddComponent<SkillManager>();
        BuildLevel();
        InitLevel();
        StartLevel();
        UIManager::Instance().ShowGameUI(GameUI::NAME);
        Frame();
    }
    static void Send(std::string_view msg, ESkillType type) {
        MessageCenter::SendMessage<ESkillType>(msg, type);
    }
    static void SendCD(ESkillType type) {
        MessageCenter::SendMessage<ESkillType, int32_t>(MessageID::UI_GAME_SKILL_CD, type, 60);
    }

    AutoPlaySkills bot;
};

TEST_F(AutoPlaySkillsTest, ClicksTheFirstReadyButtonAMomentIntoTheLevelAndAtMostOnceASecond) {
    // The arguments are the current time, the time since the level began and whether the bot wants
    // a skill. Update returns the path of the button to click, or an empty text. The test never
    // performs the click, so the first button stays ready and is offered again at 12.0, exactly
    // one second after 11.0, while 11.5 is too soon.
    EXPECT_EQ(bot.Update(10.0f, 1.0f, true), "");  // too early in the level
    EXPECT_EQ(bot.Update(11.0f, 2.0f, true), AutoPlaySkills::PressPaths[0]);
    EXPECT_EQ(bot.Update(11.5f, 2.5f, true), "");   // the click may not have landed yet
    EXPECT_EQ(bot.Update(12.0f, 3.0f, false), "");  // the bot does not want one now
    EXPECT_EQ(bot.Update(12.0f, 3.0f, true), AutoPlaySkills::PressPaths[0]);  // tried again

    Send(MessageID::UI_GAME_SKILL_PLAY, ESkillType::SpeedUp);
    EXPECT_EQ(bot.Update(13.0f, 4.0f, true), AutoPlaySkills::PressPaths[1]);  // speed-up runs: magnet
    SendCD(ESkillType::SpeedUp);
    Send(MessageID::UI_GAME_SKILL_PLAY, ESkillType::Magnet);
    SendCD(ESkillType::Magnet);
    EXPECT_EQ(bot.Update(20.0f, 11.0f, true), "");  // both cooling down
    Send(MessageID::UI_GAME_SKILL_ACTIVE, ESkillType::Magnet);
    EXPECT_EQ(bot.Update(21.0f, 12.0f, true), AutoPlaySkills::PressPaths[1]);
}

TEST_F(AutoPlaySkillsTest, CountsAUseEachTimeAButtonStartsRunningWhoeverPressedIt) {
    // A use is counted when a button is seen running after it was seen not running, so the bot
    // must be updated between the messages. Passing false throughout shows that counting goes on
    // while the bot wants no click. Two rounds give two uses.
    for (int round = 0; round < 2; ++round) {
        Send(MessageID::UI_GAME_SKILL_PLAY, ESkillType::Magnet);
        bot.Update(1.0f, 1.0f, false);
        bot.Update(1.1f, 1.1f, false);  // still running: no second count
        SendCD(ESkillType::Magnet);
        bot.Update(1.2f, 1.2f, false);
        Send(MessageID::UI_GAME_SKILL_ACTIVE, ESkillType::Magnet);
        bot.Update(1.3f, 1.3f, false);
    }
    EXPECT_EQ(bot.Uses()[0], 0u);
    EXPECT_EQ(bot.Uses()[1], 2u);
    EXPECT_EQ(bot.Summary(), "skills used: speed-up 0, magnet 2");
}

TEST_F(AutoPlaySkillsTest, NothingToClickWhileTheHUDIsClosed) {
    UIManager::Instance().CloseGameUI(GameUI::NAME);
    // With the HUD open, these times would be late enough for a click.
    EXPECT_EQ(bot.Update(10.0f, 10.0f, true), "");
}

}  // namespace
}  // namespace GameUITest
