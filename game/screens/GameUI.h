#pragma once
// The in-play HUD: the level title, the weight against the goal as text, a bar of the progress
// toward the next growth layer (toward the goal in the last one), the two skill buttons and the
// offered-skill panel. Shown at every level start, closed at the win.
//
// The offered skill: when the player first grows a layer ("UI_GAME_SHOW_SKILL_ITEM") the panel
// pops in with a random one of speed-up and magnet (the other one when the pick is running and the
// other is not); "Use" opens the skill's detail view, whose own
// "Use" plays it. The offer stands for OfferSeconds. When it is taken (the offered skill starts,
// from the panel or from its button) or runs out, the panel shows the time to the next offer,
// m:s, with "Use" hidden; at 0 it closes and a new offer pops in. One scheduler timer, once a
// second, drives both countdowns; its ticks while the player holds play are skipped, so a break
// shifts the countdowns by less than a second.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/Const.h"
#include "game/core/Enums.h"
#include "game/screens/GameUIBase.h"
#include "game/screens/HudSafeArea.h"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class TweenAnimation;
}  // namespace Engine
namespace GameLogic {
class GameLayerControl;
class LevelGoal;
namespace Units {
class Player;
}
}  // namespace GameLogic
class LevelManager;
class UIButton;
class SmoothSlider;
class GameUI_SkillBtn;

class GameUI : public GameUIBase {
public:
    static constexpr std::string_view NAME = "GameUI";
    static constexpr std::string_view SkillDetailUIName = "SkillDetailUI";
    static constexpr int TitleTextID = 1;
    static constexpr int ProgressTextID = 68;      // "Goal {0}/{1}": the weight against the goal
    static constexpr int EndlessTitleTextID = 81;  // "Endless"
    static constexpr int32_t OfferSeconds = 20;
    static constexpr int32_t NextOfferSeconds = 30;

    Engine::Handle<Engine::TweenAnimation> SkillCanvasG;       // on "SkillItem"
    Engine::Handle<Engine::Image> Img_SkillIcon;               // "SkillItem/Icon"
    Engine::Handle<UIButton> Btn_SkillUse;                     // "SkillItem/Use"
    Engine::Handle<Engine::Text> Txt_SkillTimer;               // "SkillItem/Timer"
    Engine::Handle<SmoothSlider> Ssldr_Progress;               // beside the "Progress" slider
    std::array<Engine::Handle<GameUI_SkillBtn>, 2> SkillBtns;  // "Skill_SpeedUp", "Skill_Magnet"
    Engine::Handle<Engine::Image> Img_NextSize;                // "Progress/NextSize": what the bar leads to
    HudSafeArea* SafeArea() const { return _safeArea.Get(); }

    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    // The arrows steer the fish during play; the skills have their own keys.
    Engine::SceneObject* FocusScope(Engine::SceneObject& /*view*/) const override { return nullptr; }
    // The title and the weight against the goal in the new language; the bar and the skills stay.
    void OnLanguageChange() override;

    // Shows weight `pw`; the player's weight-change listener while the HUD shows.
    void ShowProgress(int32_t pw);
    // On: a random offer of speed-up or magnet (preferring one that is not running), "Use" shown, the panel's
    // animation from its start. Off: the panel's animation rewound, the timer text empty.
    void ShowSkillItem(bool state = true);
    // Whole seconds; 0 or less turns the offer off, else shows m:s and hides "Use".
    void UpdateSkillTimer(int32_t timer);
    void ClickSkillUse();

    GameLogic::ESkillType CurSkill() const { return _curSkill; }
    bool IsOfferOpen() const { return _offerOpen; }

private:
    void NSL_Init(Engine::Transform& uiRoot);
    void NSL_OnShow();
    void NSL_OnClose();
    void ShowLevelStep();
    void ShowTitle();
    void ReadFormats();
    void JoinOffers();
    void OnShowSkillItemMsg();
    void OnSkillPlayMsg(GameLogic::ESkillType type);
    void OnOfferTick();
    void StartOffer();
    void EndOffer();
    void StopOfferTimer();

    std::u16string _titleFmt;
    std::u16string _progressFmt;
    // Where the texts are formatted, with room for any of them from the start.
    static constexpr size_t kFormattedRoom = 64;
    std::string _formatted;
    std::array<std::shared_ptr<Engine::Sprite>, GameLogic::Const::SkillInfos.size()> _skillIcons;
    Engine::Handle<LevelManager> _levelManager;
    Engine::Handle<GameLogic::GameLayerControl> _gameLayerControl;
    Engine::Handle<GameLogic::Units::Player> _player;
    int32_t _goalWeight = 0;
    Engine::Handle<GameLogic::LevelGoal> _goal;
    GameLogic::ESkillType _curSkill = GameLogic::ESkillType::SpeedUp;
    Engine::Handle<Engine::Transform> _stepParent;
    std::vector<Engine::Handle<Engine::RectTransform>> _stepRTrans;

    // While shown: the player's weight and the skill offers of the message centre.
    Engine::Subscriptions _shown;
    bool _offerOpen = false;
    int32_t _offerLeft = 0;
    int32_t _waitLeft = 0;
    Engine::Handle<HudSafeArea> _safeArea;
    std::array<std::shared_ptr<Engine::Sprite>, 3> _stageSprites{};  // the player's fish by growth stage
    std::shared_ptr<Engine::Sprite> _goalSprite;
    int32_t _shownStage = -2;  // on the bar's end now: a stage, -1 the goal, -2 nothing yet
};
