// The in-play HUD on its shipped template over a small level: progress text and bar, the skill
// buttons following the skill messages, the smooth slider, the offered skill and the skill detail
// view, the desktop keys, and a steady frame without allocations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/SkillManager.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameUI_SkillBtn.h"
#include "game/screens/SkillDetailUI.h"
#include "game/screens/SmoothSlider.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/LevelScreenTest.h"

namespace GameUITest {
namespace {

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;
using GameLogic::ESkillType;

// Fixture that puts the real HUD over a small running level. Tests call ShowHUD, then drive the
// HUD from outside through weight events, skill messages, button presses or queued input, and read
// its widgets back. The level objects (player, goal, growth layers) come from the base class; the
// view manager and the skill manager are added here.
class GameHUDTest : public LevelScreenTest {
protected:
    // The base class must set up first: it supplies the main object that the skill manager is
    // attached to.
    void SetUp() override {
        LevelScreenTest::SetUp();
        ui.Initialize();
        skills = main->GetTransform().GetSceneObject().AddComponent<SkillManager>();
    }

    // A level with layers from 0, 50 and 120 and goal 200, started, and the HUD shown over it.
    GameUI* ShowHUD(std::vector<GameLogic::GameLayerInfo> layers = ThreeLayers(), int32_t goalWeight = 200) {
        BuildLevel(std::move(layers));
        InitLevel();
        // Set before the HUD is shown, so that its very first text already carries this goal.
        goal->GoalWeight = goalWeight;
        StartLevel();
        ui.ShowGameUI(GameUI::NAME);
        Frame();
        // Null when the view did not open or has another type, which is why each caller that uses
        // the result asserts on it first.
        return dynamic_cast<GameUI*>(ui.GetOpenedUI(GameUI::NAME));
    }
    // The first number of each entry is the weight its layer starts from. All three share one map,
    // x from -50 to 50 and y from -30 to 30, so moving up a layer never changes the ground under
    // the fish.
    static std::vector<GameLogic::GameLayerInfo> ThreeLayers() {
        const Engine::Rect map(-50, -30, 100, 60);
        return {{0, 1.0f, 0, 10.0f, map}, {50, 2.0f, 1, 20.0f, map}, {120, 3.0f, 2, 25.0f, map}};
    }
    static float Bar(const GameUI& hud) { return hud.Sld_Progress->Value(); }
    static std::string Num(const GameUI& hud) { return hud.Txt_ProgressNum->GetText(); }

    UIManager& ui = UIManager::Instance();
    SkillManager* skills = nullptr;
};

TEST_F(GameHUDTest, TemplateLoadsOnTheMiddleCanvasWithEveryWidget) {
    // Capturing starts before the view is loaded, so an error logged while the template is read or
    // its widgets are bound fails the check below.
    Engine::LogCapture log;
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(ui.GetViewObject(GameUI::NAME)->GetTransform().Parent(), ui.CanvasRoot(EUICanvas::Middle));
    EXPECT_EQ(hud->Txt_Title->GetText(), "Level 1");
    // No weight event was sent by the test: the HUD has to fill in the starting weight of 10
    // itself when it is shown.
    EXPECT_EQ(Num(*hud), "Goal 10/200");
    for (const auto& b : hud->SkillBtns) ASSERT_NE(b.Get(), nullptr);
    EXPECT_EQ(hud->SkillBtns[0]->SkillType, ESkillType::SpeedUp);
    EXPECT_EQ(hud->SkillBtns[1]->SkillType, ESkillType::Magnet);
    EXPECT_FALSE(hud->Gobj_ProgressStep->ActiveSelf());
}

TEST_F(GameHUDTest, BarShowsProgressTowardTheNextLayerAndTowardTheGoalInTheLast) {
    // The bar is the whole weight over the next threshold, not the share of the current layer.
    // Weight 60 on layer 1 gives 60/120 = 0.5, where counting from the layer's start would give
    // 10/70. The last layer has no next threshold, so the goal takes its place: 150/200 = 0.75,
    // and 260/200 = 1.3 is held at 1.
    const struct {
        int32_t Layer;
        int32_t Weight;
        float Bar;
        const char* Text;
    } cases[] = {
        {0, 25, 0.5f, "Goal 25/200"},     // next layer from 50
        {1, 60, 0.5f, "Goal 60/200"},     // next layer from 120
        {2, 150, 0.75f, "Goal 150/200"},  // the last layer: the goal
        {2, 260, 1.0f, "Goal 260/200"},   // the slider's range holds the bar
    };
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    for (const auto& c : cases) {
        // Layer and weight are in place before the event goes out, so listeners find a consistent
        // state. Each weight lies below the next layer's threshold, so the growth layers have no
        // reason to move on from the layer set here.
        layerCtrl->CurLayerLv = c.Layer;
        player->CurWeight = c.Weight;
        player->OnWeightChange.Invoke(c.Weight);
        // Longer than the slider's tween, which takes about 0.2 seconds, so the bar is read at
        // rest.
        RunFor(0.3f);
        EXPECT_NEAR(Bar(*hud), c.Bar, 1e-4f) << c.Weight;
        EXPECT_EQ(Num(*hud), c.Text);
    }
}

TEST_F(GameHUDTest, ProgressTextStopsFollowingTheWeightAfterClose) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    // Only the event is sent and CurWeight stays as it was, so the text has to follow the weight
    // the event carries.
    player->OnWeightChange.Invoke(30);
    EXPECT_EQ(Num(*hud), "Goal 30/200");
    ui.CloseGameUI(GameUI::NAME);
    player->OnWeightChange.Invoke(40);
    // Closing hides the view but keeps the object, so its last text can still be read through the
    // same pointer.
    EXPECT_EQ(Num(*hud), "Goal 30/200");
    // Shown again for the next level it follows again, once.
    ui.ShowGameUI(GameUI::NAME);
    player->OnWeightChange.Invoke(45);
    EXPECT_EQ(Num(*hud), "Goal 45/200");
    // A second subscription on reopening would write the same text twice and go unseen above; the
    // listener count would show it as 4.
    EXPECT_EQ(player->OnWeightChange.Count(), 3u);  // goal, growth layers, HUD
}

TEST_F(GameHUDTest, SkillButtonsFollowOnlyTheirOwnSkillsMessages) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    GameUI_SkillBtn& speed = *hud->SkillBtns[0];
    GameUI_SkillBtn& magnet = *hud->SkillBtns[1];
    struct Look {
        bool Running;
        bool Mask;
        std::string Seconds;
    };
    const auto look = [](const GameUI_SkillBtn& b) {
        return Look{b.Img_RuningBG->GetSceneObject().ActiveSelf(),
                    b.Img_CDMask->GetSceneObject().ActiveSelf(), b.Txt_CD->GetText()};
    };
    // The rows build on each other: each expected look is the state after all the steps so far. A
    // button must also keep its look while the other one's messages pass, as the magnet keeps its
    // mask and "0" when the speed-up starts.
    const struct {
        const char* Step;
        void (*Send)();
        Look Speed;
        Look Magnet;
    } steps[] = {
        {"magnet plays",
         [] { MessageCenter::SendMessage<ESkillType>(MessageID::UI_GAME_SKILL_PLAY, ESkillType::Magnet); },
         {false, false, ""},
         {true, false, ""}},
        {"magnet cools down",
         [] {
             MessageCenter::SendMessage<ESkillType, int32_t>(MessageID::UI_GAME_SKILL_CD, ESkillType::Magnet,
                                                             60);
         },
         {false, false, ""},
         {false, true, "60"}},
        {"magnet's last second",
         [] {
             // Zero seconds left does not end the cooldown look: mask and "0" stay until the
             // ACTIVE message clears both.
             MessageCenter::SendMessage<ESkillType, int32_t>(MessageID::UI_GAME_SKILL_CD_TIMER,
                                                             ESkillType::Magnet, 0);
         },
         {false, false, ""},
         {false, true, "0"}},
        {"speed-up plays",
         [] { MessageCenter::SendMessage<ESkillType>(MessageID::UI_GAME_SKILL_PLAY, ESkillType::SpeedUp); },
         {true, false, ""},
         {false, true, "0"}},
        {"magnet ready",
         [] { MessageCenter::SendMessage<ESkillType>(MessageID::UI_GAME_SKILL_ACTIVE, ESkillType::Magnet); },
         {true, false, ""},
         {false, false, ""}},
    };
    for (const auto& s : steps) {
        s.Send();
        const Look sp = look(speed), mg = look(magnet);
        EXPECT_EQ(sp.Running, s.Speed.Running) << s.Step;
        EXPECT_EQ(sp.Mask, s.Speed.Mask) << s.Step;
        EXPECT_EQ(sp.Seconds, s.Speed.Seconds) << s.Step;
        EXPECT_EQ(mg.Running, s.Magnet.Running) << s.Step;
        EXPECT_EQ(mg.Mask, s.Magnet.Mask) << s.Step;
        EXPECT_EQ(mg.Seconds, s.Magnet.Seconds) << s.Step;
    }
    // The timer message carries a fraction, which becomes the fill of the running ring as it is.
    // The button stays pressable while its skill runs.
    MessageCenter::SendMessage<ESkillType, float>(MessageID::UI_GAME_SKILL_PLAY_TIMER, ESkillType::SpeedUp,
                                                  0.25f);
    EXPECT_FLOAT_EQ(speed.Img_RuningFG->FillAmount(), 0.25f);
    EXPECT_TRUE(speed.Btn_PlaySkill->Interactable());
}

TEST_F(GameHUDTest, SecondSetValueTweensOnFromWhereTheFirstStopped) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    SmoothSlider& smooth = *hud->Ssldr_Progress;
    Engine::Slider& slider = *hud->Sld_Progress;
    // With false the value is set at once, without a tween, which gives the next call a known
    // start.
    smooth.SetValue(0.0f, false);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    smooth.SetValue(1.0f);
    Frame();  // the tween starts counting here
    RunFor(0.1f);
    const float stopped = slider.Value();
    // Half way after 0.1 seconds, so a full tween lasts about 0.2.
    EXPECT_NEAR(stopped, 0.5f, 0.1f);
    // Turned round in mid-tween: the new one must start from the value on screen, about 0.5, and
    // so pass about 0.25 after another 0.1 seconds.
    smooth.SetValue(0.0f);
    Frame();
    EXPECT_NEAR(slider.Value(), stopped, 0.1f);  // no jump back to 1 or to 0
    RunFor(0.1f);
    EXPECT_NEAR(slider.Value(), stopped / 2.0f, 0.1f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_FALSE(smooth.IsTweening());
}

TEST_F(GameHUDTest, TheWinningEatShowsTheGoalWeightAndTheGrowthLayersSeeIt) {
    GameUI* hud = ShowHUD(DefaultLayers(), 20);  // layer 1 from 20
    ASSERT_NE(hud, nullptr);
    // Plays the part of the game flow at a win. LayerAtWin starts at -1, so finding 0 later proves
    // both that the goal fired and that the growth layers had not yet moved. The callback holds a
    // plain pointer to this object, which must therefore outlive the Eat call.
    struct Completer {
        UIManager* Ui;
        GameLogic::LevelContainer* Container;
        GameLogic::GameLayerControl* Layers;
        int LayerAtWin = -1;
        void OnGoal() {
            LayerAtWin = Layers->CurLayerLv;
            Ui->CloseGameUI(GameUI::NAME);  // as the game flow does at the win
            // The level is taken down while Eat is still on the call stack, so the rest of the
            // weight event has to reach its listeners all the same.
            Container->UnInit();
        }
    } completer{&ui, container, layerCtrl};
    goal->OnGoalComplete = Extend::Event::MakeCallback<&Completer::OnGoal>(&completer);
    // The fish starts at 10 and this one adds 10, which meets the goal and the threshold of layer
    // 1, both 20, in a single event.
    GameLogic::Units::Enemy* e = SpawnPlaced("Fish", {30.0f, 0.0f}, 10);
    player->Eat(e);
    EXPECT_EQ(completer.LayerAtWin, 0);   // the goal heard it first
    EXPECT_EQ(Num(*hud), "Goal 20/20");   // behind the win screen
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);  // the growth layers heard it too
    EXPECT_FALSE(ui.IsTheUIShowing(GameUI::NAME));
}

TEST_F(GameHUDTest, ASteadyHUDFrameAllocatesNothing) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    // A running skill keeps timer messages coming, so the measured frames include the HUD's own
    // updates and not just an idle view.
    skills->PlaySkill(ESkillType::SpeedUp);
    RunFor(1.0f);  // tweens done, texts set, play-timer updates flowing
    GameManagerTestAccess::Set(true, false, true);
    // Opened last, so that nothing the warm-up allocates is counted.
    const Gobble::Test::AllocScope scope;
    RunFor(0.5f);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(GameHUDTest, GrowingALayerOffersASkillThatExpiresAndComesBack) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    Engine::SceneObject& use = hud->Btn_SkillUse->GetSceneObject();
    Engine::Transform& panel = hud->SkillCanvasG->GetTransform();
    // Hidden means scaled to zero, so the panel is checked by its scale and not by its active
    // flag.
    EXPECT_EQ(panel.LocalScale().x, 0.0f);  // hidden until offered

    // The message names no skill; the HUD picks one, and the checks below ask it which.
    MessageCenter::SendMessage<>(MessageID::UI_GAME_SHOW_SKILL_ITEM);
    RunFor(0.5f);
    EXPECT_TRUE(hud->IsOfferOpen());
    EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(use.ActiveSelf());
    const int32_t sprite = GameLogic::Const::SkillInfos[static_cast<size_t>(hud->CurSkill())].SpriteID;
    EXPECT_EQ(hud->Img_SkillIcon->GetSprite(), ConfigManger::Instance().GetSpriteContent(sprite));

    // Half a second of the offer is already gone, so this ends about 0.5 seconds after it expires.
    // The wait for the next offer is 30 seconds: "0:30" is read at 0.5, "0:29" at 1.5, and the new
    // offer is open at 30.5.
    RunFor(static_cast<float>(GameUI::OfferSeconds));  // not taken: it runs out
    EXPECT_FALSE(hud->IsOfferOpen());
    EXPECT_FALSE(use.ActiveSelf());
    EXPECT_EQ(hud->Txt_SkillTimer->GetText(), "0:30");
    RunFor(1.0f);
    EXPECT_EQ(hud->Txt_SkillTimer->GetText(), "0:29");
    RunFor(29.0f);  // a new offer
    EXPECT_TRUE(hud->IsOfferOpen());
    EXPECT_TRUE(use.ActiveSelf());
    EXPECT_EQ(hud->Txt_SkillTimer->GetText(), "");

    // A running skill is not offered while the other one is free.
    skills->PlaySkill(ESkillType::Magnet);
    // Repeated because one right pick could be luck. An even draw that ignored the running skill
    // would come out as SpeedUp 20 times in a row about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        MessageCenter::SendMessage<>(MessageID::UI_GAME_SHOW_SKILL_ITEM);
        EXPECT_EQ(hud->CurSkill(), ESkillType::SpeedUp);
    }

    // Closing the HUD stops the offer; the next show starts with the panel hidden.
    ui.CloseGameUI(GameUI::NAME);
    ui.ShowGameUI(GameUI::NAME);
    Frame();
    EXPECT_FALSE(hud->IsOfferOpen());
    EXPECT_EQ(panel.LocalScale().x, 0.0f);
}

TEST_F(GameHUDTest, TheOfferOpensTheDetailViewWhoseUsePlaysExactlyThatSkill) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    for (const ESkillType offered : {ESkillType::SpeedUp, ESkillType::Magnet}) {
        SCOPED_TRACE(static_cast<int>(offered));
        // Each message makes the HUD pick again, so it is sent until the wanted skill comes up.
        // The loop ends only if both skills can be picked, which needs neither of them running.
        MessageCenter::SendMessage<>(MessageID::UI_GAME_SHOW_SKILL_ITEM);
        while (hud->CurSkill() != offered) MessageCenter::SendMessage<>(MessageID::UI_GAME_SHOW_SKILL_ITEM);
        RunFor(0.5f);
        // Press acts at once: the detail view is open, and later closed, without a frame in
        // between.
        hud->Btn_SkillUse->Press();
        auto* detail = dynamic_cast<SkillDetailUI*>(ui.GetOpenedUI(SkillDetailUI::NAME));
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(ui.IsTheUIShowing(SkillDetailUI::NAME));
        const GameLogic::SkillInfo& info = GameLogic::Const::SkillInfos[static_cast<size_t>(offered)];
        EXPECT_EQ(detail->Txt_Desc->GetText(), ConfigManger::Instance().GetTextContent(info.DescID));
        EXPECT_EQ(detail->Img_Icon->GetSprite(), hud->Img_SkillIcon->GetSprite());
        detail->Btn_Use->Press();
        EXPECT_FALSE(ui.IsTheUIShowing(SkillDetailUI::NAME));
        EXPECT_TRUE(skills->IsRunning(offered));
        EXPECT_EQ(skills->ActiveSkills().size(), 1u);
        EXPECT_FALSE(hud->IsOfferOpen());  // taken
        // Without this the speed-up would still run in the second pass, and two skills would be
        // active where exactly one is expected.
        skills->Clear();
    }
}

TEST_F(GameHUDTest, DetailViewClosesFromItsShadeAndCloseButtonWithoutPlaying) {
    ShowHUD();
    for (const char* which : {"mask", "close"}) {
        // The view has to be showing before the message is sent, since it does not listen while
        // closed, as the end of this test checks.
        ui.ShowGameUI(SkillDetailUI::NAME);
        MessageCenter::SendMessage<ESkillType, std::shared_ptr<Engine::Sprite>>(
            MessageID::UI_SKILL_DETAIL_SHOW, ESkillType::Magnet, nullptr);
        auto* detail = dynamic_cast<SkillDetailUI*>(ui.GetOpenedUI(SkillDetailUI::NAME));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->CurSkill(), ESkillType::Magnet);
        (std::string(which) == "mask" ? detail->Btn_Mask : detail->Btn_Close)->Press();
        EXPECT_FALSE(ui.IsTheUIShowing(SkillDetailUI::NAME)) << which;
    }
    EXPECT_TRUE(skills->ActiveSkills().empty());
    // Closed, it no longer hears the message.
    auto* detail = dynamic_cast<SkillDetailUI*>(ui.GetOpenedUI(SkillDetailUI::NAME));
    // The view last heard Magnet, so sending SpeedUp tells a deaf view from a listening one.
    // GetOpenedUI still returns it after closing; only IsTheUIShowing tells whether it is on
    // screen.
    MessageCenter::SendMessage<ESkillType, std::shared_ptr<Engine::Sprite>>(MessageID::UI_SKILL_DETAIL_SHOW,
                                                                            ESkillType::SpeedUp, nullptr);
    EXPECT_EQ(detail->CurSkill(), ESkillType::Magnet);
}

TEST_F(GameHUDTest, KeysAndShoulderButtonsPressTheSkillButtonsAndTheHintsGoOnceAFingerTouches) {
    GameUI* hud = ShowHUD();
    ASSERT_NE(hud, nullptr);
    Engine::Input::QueueKey(Engine::EKey::Num2, true);
    // Queued input takes effect in the next frame, so each group of key events is followed by one
    // before the skills are checked.
    Frame();
    EXPECT_TRUE(skills->IsRunning(ESkillType::Magnet));
    EXPECT_FALSE(skills->IsRunning(ESkillType::SpeedUp));
    // One key goes up in the same frame as the other goes down, and the press must still count.
    Engine::Input::QueueKey(Engine::EKey::Num2, false);
    Engine::Input::QueueKey(Engine::EKey::Num1, true);
    Frame();
    EXPECT_TRUE(skills->IsRunning(ESkillType::SpeedUp));

    // Both skills are running by now; cleared, so that what runs next can only come from the
    // shoulder button.
    skills->Clear();
    Engine::Input::QueueKey(Engine::EKey::Num1, false);
    Engine::Input::QueueKey(Engine::EKey::PadRightShoulder, true);  // a gamepad's right shoulder
    Frame();
    EXPECT_TRUE(skills->IsRunning(ESkillType::Magnet));
    EXPECT_FALSE(skills->IsRunning(ESkillType::SpeedUp));

    Engine::SceneObject* hint = hud->SkillBtns[0]->Gobj_KeyHint.Get();
    ASSERT_NE(hint, nullptr);
    // Keys and gamepad leave the hint showing; the first finger down hides it.
    EXPECT_TRUE(hint->ActiveSelf());
    Engine::Input::QueueFinger(0, Engine::EPointerEvent::Down, {10.0f, 10.0f});
    Frame();
    EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
}  // namespace GameUITest
