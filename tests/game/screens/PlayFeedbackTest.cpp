// Play feedback over a running level: the title card names the level, an eat floats "+N", a bite
// plays its sound and floats "-N", a growth step shows the banner with its sound, the win plays the
// jingle; creatures heavier than the player wear a danger ring that comes off once the player has
// grown past them. None of it allocates once the pools are warm.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/localization/LocalizeManager.h"
#include "game/screens/DangerMarker.h"
#include "game/screens/PlayFeedback.h"
#include "game/screens/PowerHint.h"
#include "game/spawn/SpawnTypes.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/units/SightCover.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/LevelScreenTest.h"

namespace GameUITest {
namespace {

using GameLogic::DangerMarker;
using GameLogic::PlayFeedback;

class PlayFeedbackTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        GameLogic::RegisterWorldTypes();  // the placed creatures join the distance activation
        main->AddComponent<AndroidSoundTool>();
        main->AddComponent<SoundManager>()->Initialize();
    }

    // A level with layers from 0 and 50 (goal 500), the feedback and the marker made over it, started.
    void Start() {
        const Engine::Rect map(-50, -30, 100, 60);
        BuildLevel({{0, 1.0f, 0, 10.0f, map}, {50, 2.0f, 1, 20.0f, map}});
        goal->GoalWeight = 500;
        Engine::SceneObject* o =
            Engine::SceneObject::Create("PlayFeedback", nullptr, std::make_unique<Engine::RectTransform>());
        o->AddComponent<Engine::Canvas>()->ScaleMode = Engine::EUIScaleMode::ConstantPixelSize;
        for (const char* name : {"Title", "Sea", "Banner", "Hint"})
            Engine::SceneObject::Create(name, &o->GetTransform(), std::make_unique<Engine::RectTransform>())
                ->AddComponent<Engine::Text>();
        feedback = o->AddComponent<PlayFeedback>();
        feedback->PopupCount = 4;
        hint = o->AddComponent<GameLogic::PowerHint>();
        marker = Engine::SceneObject::Create("DangerMarks")->AddComponent<DangerMarker>();
        marker->MarkCount = 8;
        Engine::World::RunPendingStarts();
        InitLevel();
        player->CurWeight = 20;
        StartLevel();
    }
    // The frame a bite lands in: the hurt cool-down counts from the game's start.
    void BiteAfterCoolDown(int32_t damage) {
        Seconds(2.1f);
        player->Hurt(damage);
    }
    int32_t SoundId(const std::string& name) const {
        const std::string wanted = "load " + name + ".mp3";
        for (size_t i = 0, id = 1; i < plugin.Calls.size(); ++i)
            if (plugin.Calls[i].rfind("load ", 0) == 0) {
                if (plugin.Calls[i] == wanted) return static_cast<int32_t>(id);
                ++id;
            }
        return -1;
    }
    size_t Plays(const std::string& name) const {
        return plugin.Count("play " + std::to_string(SoundId(name)) + " ");
    }

    static void Meet(GameLogic::EPower power) {
        Extend::Event::MessageCenter::SendMessage<int32_t>(Extend::Event::MessageID::UI_GAME_POWER_MET,
                                                           static_cast<int32_t>(power));
    }

    PlayFeedback* feedback = nullptr;
    DangerMarker* marker = nullptr;
    GameLogic::PowerHint* hint = nullptr;
};

TEST_F(PlayFeedbackTest, TitleNamesTheLevelAndItsSeaAndFadesAway) {
    Start();
    ASSERT_TRUE(feedback->IsTitleShown());
    EXPECT_EQ(feedback->TitleText()->GetText(), "Level 1");
    EXPECT_TRUE(feedback->TitleText()->Enabled());
    const Assets::Config::SeaData* sea = ConfigManger::Instance().SeaOfLevel(1);
    ASSERT_NE(sea, nullptr) << "the shipped levels lie in seas";
    EXPECT_EQ(feedback->SeaText()->GetText(), ConfigManger::Instance().GetTextContent(sea->NameTextID));
    EXPECT_FALSE(feedback->SeaText()->GetText().empty());
    EXPECT_TRUE(feedback->SeaText()->Enabled());
    Seconds(feedback->TitleTime + 0.1f);
    EXPECT_FALSE(feedback->IsTitleShown());
    EXPECT_FALSE(feedback->TitleText()->Enabled());
    EXPECT_FALSE(feedback->SeaText()->Enabled());
}

TEST_F(PlayFeedbackTest, EatsFloatTheirGainAndABiteItsLossWithItsSound) {
    Engine::LogCapture log;
    Start();
    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 5));  // EatWeight = weight in the fixture
    ASSERT_EQ(feedback->ActivePopups(), 1);
    const int32_t gain = player->CurWeight - 20;
    EXPECT_EQ(feedback->PopupText(0), "+" + std::to_string(gain));

    BiteAfterCoolDown(7);
    EXPECT_EQ(Plays("hurt"), 1u);
    EXPECT_EQ(feedback->PopupText(feedback->ActivePopups() - 1), "-7");

    // A bite at the layer's floor takes nothing: the sound plays, no "-0" floats.
    player->CurWeight = 0;
    player->OnWeightChange.Invoke(0);
    BiteAfterCoolDown(7);
    EXPECT_EQ(Plays("hurt"), 2u);
    EXPECT_EQ(feedback->ActivePopups(), 0);  // the earlier ones have floated away

    // More eats at once than popups: the oldest gives way, the newest always shows.
    for (int i = 0; i < 6; ++i) player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 1 + i));
    EXPECT_EQ(feedback->ActivePopups(), 4);
    EXPECT_EQ(feedback->PopupText(3), "+" + std::to_string(6));
    Seconds(feedback->PopupTime + 0.1f);
    EXPECT_EQ(feedback->ActivePopups(), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(PlayFeedbackTest, GrowingASizeShowsTheBannerWithItsSound) {
    Start();
    EXPECT_FALSE(feedback->IsBannerShown());
    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 30));  // 20 + 30 reaches layer 1 at 50
    ASSERT_EQ(layerCtrl->CurLayerLv, 1);
    EXPECT_TRUE(feedback->IsBannerShown());
    EXPECT_EQ(feedback->BannerText()->GetText(), "Size up!");
    EXPECT_EQ(Plays("levelup"), 1u);
    Seconds(feedback->BannerTime + 0.1f);
    EXPECT_FALSE(feedback->IsBannerShown());
}

TEST_F(PlayFeedbackTest, WinningPlaysTheJingle) {
    Start();
    lm->OnLevelWin.Invoke(lm->CurLevelData());
    EXPECT_EQ(Plays("win"), 1u);
}

TEST_F(PlayFeedbackTest, HeavierCreaturesInViewWearARingUntilThePlayerOutgrowsThem) {
    Start();
    SpawnPlaced("Small", {2.0f, 0.0f}, 10);
    SpawnPlaced("Equal", {-2.0f, 0.0f}, 20);
    GameLogic::Units::Enemy* big = SpawnPlaced("Big", {0.0f, 2.0f}, 30);
    SpawnPlaced("FarAway", {45.0f, 25.0f}, 40);  // heavier, but out of view
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 1);  // equal weights eat: not a danger

    // The ring sits on the creature and follows it.
    std::vector<Engine::SpriteRenderer*> rings;
    marker->GetSceneObject().GetComponentsInChildren(rings);
    ASSERT_FALSE(rings.empty());
    const glm::vec3 at = big->Trans().Position();
    bool found = false;
    for (Engine::SpriteRenderer* r : rings)
        if (r->Enabled() && glm::distance(r->GetTransform().Position(), at) < 1e-3f) found = true;
    EXPECT_TRUE(found);

    // Growing past it takes the ring off in the same frame.
    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 10));
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 0);
    EXPECT_EQ(marker->DangerWeight(), player->CurWeight);

    // A heavier one arriving later is marked as soon as it is in view.
    SpawnPlaced("Shark", {1.0f, -2.0f}, 100);
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 1);

    // No marks once the level is over.
    container->UnInit();
    lm->OnLevelComplete.Invoke();
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 0);
}

// The high-contrast option changes every mark's look from the next frame: its own picture, untinted.
TEST_F(PlayFeedbackTest, HighContrastMarksTakeTheirOwnLookAtOnce) {
    Start();
    marker->MarkSprite = Engine::Sprite::Create(Engine::Texture::White(), {});
    marker->ContrastSprite = Engine::Sprite::Create(Engine::Texture::White(), {});
    SpawnPlaced("Big", {0.0f, 2.0f}, 30);
    Frames(1);
    ASSERT_EQ(marker->ShownMarks(), 1);
    auto shownRing = [&]() -> Engine::SpriteRenderer* {
        std::vector<Engine::SpriteRenderer*> rings;
        marker->GetSceneObject().GetComponentsInChildren(rings);
        for (Engine::SpriteRenderer* r : rings)
            if (r->Enabled()) return r;
        return nullptr;
    };
    AccessibilityOptions::Instance().SetHighContrastDanger(true);
    Frames(1);
    EXPECT_TRUE(marker->HighContrast());
    ASSERT_NE(shownRing(), nullptr);
    EXPECT_EQ(shownRing()->GetSprite(), marker->ContrastSprite);
    EXPECT_EQ(shownRing()->Color, marker->ContrastColor);
    AccessibilityOptions::Instance().SetHighContrastDanger(false);
    Frames(1);
    EXPECT_FALSE(marker->HighContrast());
    EXPECT_EQ(shownRing()->GetSprite(), marker->MarkSprite);
    EXPECT_EQ(shownRing()->Color, marker->MarkColor);
}

// Less motion: a popup shows at its full size and fades where it appeared, and the size-up banner
// fades in place; nothing overshoots.
TEST_F(PlayFeedbackTest, LessMotionFadesPopupsAndTheBannerWhereTheyAre) {
    Start();
    AccessibilityOptions::Instance().SetReduceMotion(true);
    Frames(3);  // the camera settled on the player
    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 5));
    ASSERT_EQ(feedback->ActivePopups(), 1);
    auto* popup = dynamic_cast<Engine::RectTransform*>(feedback->GetTransform().Find("Popup0"));
    ASSERT_NE(popup, nullptr);
    const glm::vec2 popupAt = popup->AnchoredPosition();
    for (int i = 0; i < 30 && feedback->ActivePopups() > 0; ++i) {
        Frames(1);
        EXPECT_EQ(popup->LocalScale().x, 1.0f);
        EXPECT_LT(glm::distance(popup->AnchoredPosition(), popupAt), 0.5f);
    }
    auto* banner = dynamic_cast<Engine::RectTransform*>(&feedback->BannerText()->GetTransform());
    ASSERT_NE(banner, nullptr);
    const glm::vec2 bannerAt = banner->AnchoredPosition();
    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 30));  // a size up
    ASSERT_TRUE(feedback->IsBannerShown());
    Frames(30);
    EXPECT_EQ(banner->AnchoredPosition(), bannerAt);
    EXPECT_FALSE(Engine::EaseOvershoot());
    AccessibilityOptions::Instance().SetReduceMotion(false);
    EXPECT_TRUE(Engine::EaseOvershoot());
}

TEST_F(PlayFeedbackTest, ACreatureInInkWearsNoRing) {
    Start();
    GameLogic::Units::SightCover::CloseAll();
    SpawnPlaced("Big", {0.0f, 2.0f}, 30);
    Frames(1);
    ASSERT_EQ(marker->ShownMarks(), 1);
    int cover = GameLogic::Units::SightCover::Open({0.5f, 2.0f}, 1.0f);
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 0);
    GameLogic::Units::SightCover::Close(cover);
    Frames(1);
    EXPECT_EQ(marker->ShownMarks(), 1);
}

TEST_F(PlayFeedbackTest, EachPowerIsIntroducedOnceWithItsCardAndSting) {
    using GameLogic::EPower;
    Engine::Settings::SetInt(GameLogic::PowerHint::SettingsKey, 1 << 7);  // a bit this game does not know
    Meet(EPower::Swell);  // before any level: the menu's creatures tell nothing
    Start();
    hint->Reload();
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(hint->WasIntroduced(EPower::Swell));

    Meet(EPower::Swell);
    ASSERT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->ShownPower(), EPower::Swell);
    EXPECT_EQ(hint->HintText()->GetText(), ConfigManger::Instance().GetTextContent(hint->FirstTextID));
    EXPECT_TRUE(hint->HintText()->Enabled());
    EXPECT_EQ(Plays("power"), 1u);

    Meet(EPower::Swell);  // every later swell says nothing
    EXPECT_EQ(Plays("power"), 1u);
    Seconds(hint->ShowTime + 0.1f);
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(hint->HintText()->Enabled());
    Meet(EPower::Swell);
    EXPECT_FALSE(hint->IsShown());

    Meet(EPower::Ink);
    EXPECT_EQ(hint->ShownPower(), EPower::Ink);
    EXPECT_EQ(hint->HintText()->GetText(), ConfigManger::Instance().GetTextContent(hint->FirstTextID + 3));
    EXPECT_EQ(Plays("power"), 2u);

    // Stored at the level's end, beside what was there; a later run remembers.
    container->UnInit();
    lm->OnLevelComplete.Invoke();
    EXPECT_EQ(Engine::Settings::GetInt(GameLogic::PowerHint::SettingsKey, 0), (1 << 7) | 1 | 8);
    hint->Reload();
    EXPECT_TRUE(hint->WasIntroduced(EPower::Swell));
    EXPECT_TRUE(hint->WasIntroduced(EPower::Ink));
    EXPECT_FALSE(hint->WasIntroduced(EPower::Dart));
}

TEST_F(PlayFeedbackTest, EatsBitesAndRingsAllocateNothingOnceWarm) {
    Start();
    goal->GoalWeight = 100000;
    for (int i = 0; i < 4; ++i) SpawnPlaced("Big" + std::to_string(i), {-3.0f + 2.0f * i, 2.0f}, 90000);
    // The eats as the player announces them: this fixture's creatures are not pooled, and their
    // deaths would count against the feedback.
    auto gain = [&](int32_t n) {
        player->CurWeight += n;
        player->OnWeightChange.Invoke(player->CurWeight);
    };
    // Warm-up: every popup used and let go, every glyph set, the rings shown.
    for (int i = 0; i < 8; ++i) gain(1 + i * 37);
    BiteAfterCoolDown(3);
    Seconds(1.2f);

    plugin.Calls.reserve(plugin.Calls.size() + 64);  // the recording stand-in's own list
    const Gobble::Test::AllocScope scope(Gobble::Test::EHeapCalls::All);
    for (int i = 0; i < 16; ++i) {
        gain(1 + i * 13);
        Frames(5);
    }
    BiteAfterCoolDown(3);
    Seconds(1.2f);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(marker->ShownMarks(), 4);
    EXPECT_EQ(feedback->ActivePopups(), 0);
}

// Views destroyed while a level plays leave nothing behind in the events they heard: the feedback
// and the power hint (one object) and the danger marks go mid-level, each event holds that many
// listeners fewer, and the level then grows, hears a power, changes language, is won and completes
// with no call to them.
TEST_F(PlayFeedbackTest, ViewsDestroyedMidLevelLeaveNoListenerBehind) {
    Start();
    LocalizationTool::LocalizeManager* language = LocalizationTool::LocalizeManager::Instance();
    struct Heard {
        const char* Event;
        std::function<size_t()> Count;
        size_t Joined;  // by the feedback, the hint and the marks together
    };
    const std::vector<Heard> heard = {
        {"the player's weight", [&] { return player->OnWeightChange.Count(); }, 2},
        {"the growth layers", [&] { return layerCtrl->OnGameLayerChange.Count(); }, 1},
        {"the level's start", [&] { return lm->OnLevelStart.Count(); }, 3},
        {"the level's end", [&] { return lm->OnLevelComplete.Count(); }, 3},
        {"the level's win", [&] { return lm->OnLevelWin.Count(); }, 1},
        {"the language", [&] { return language->OnLanguageChange.Count(); }, 2},
    };
    std::vector<size_t> before;
    before.reserve(heard.size());
    for (const Heard& h : heard) before.push_back(h.Count());

    Engine::SceneObject::Destroy(&feedback->GetSceneObject());
    Engine::SceneObject::Destroy(&marker->GetSceneObject());
    Frames(1);
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(heard[i].Event);
        ASSERT_GE(before[i], heard[i].Joined);
        EXPECT_EQ(heard[i].Count(), before[i] - heard[i].Joined);
    }

    player->Eat(SpawnPlaced("Fish", {5.0f, 0.0f}, 30));  // a size up
    ASSERT_EQ(layerCtrl->CurLayerLv, 1);
    Meet(GameLogic::EPower::Swell);
    language->OnLanguageChange.Invoke();
    lm->OnLevelWin.Invoke(lm->CurLevelData());
    container->UnInit();
    lm->OnLevelComplete.Invoke();
    Frames(2);
    EXPECT_EQ(Plays("levelup"), 0u);
    EXPECT_EQ(Plays("win"), 0u);
    EXPECT_EQ(Plays("power"), 0u);
}

}  // namespace
}  // namespace GameUITest
