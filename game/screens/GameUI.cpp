#include "game/screens/GameUI.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string_view>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SkillManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/formatter/TextFormatter.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/screens/GameUI_SkillBtn.h"
#include "game/screens/HudSafeArea.h"
#include "game/screens/SmoothSlider.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"
#include "game/ui/widgets/UIButton.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"

using Extend::Event::Callback;
using Extend::Event::MessageCenter;
using Extend::Event::MessageID;
using GameLogic::ESkillType;

namespace {

// Formats through a fixed buffer into `out`, which keeps its room from call to call: the progress
// text changes on every eat and the offer's timer every second, and neither may cost a heap call.
// A broken format in the text table shows as written rather than stopping the HUD.
template <class... A>
const std::string& FormatText(std::string& out, std::u16string_view fmt, const A&... args) {
    std::array<char16_t, StringFormatter::kBufferLength> buf{};
    try {
        const int n = Extend::Formatter::TextFormatter::Write(buf, 0, fmt, args...);
        GameLogic::Utf16::ToUtf8(std::u16string_view(buf.data(), static_cast<size_t>(n)), out);
    } catch (const std::exception& e) {
        GameLogic::Utf16::ToUtf8(fmt, out);
        Engine::Log::Error("GameUI: text format \"" + out + "\": " + e.what());
    }
    return out;
}

// A null component is skipped, so callers can pass a handle's Get() unchecked.
void SetActive(Engine::Component* c, bool on) {
    if (c) c->GetSceneObject().SetActive(on);
}

}  // namespace

namespace {
// The nodes GameUIBase finds in its template (--validate checks the same table).
const UIBinding kGameUIBaseBindings[] = {
    UIBind<&GameUIBase::Txt_Title>("Title"),
    UIBind<&GameUIBase::Sld_Progress>("Progress"),
    UIBind<&GameUIBase::Gobj_StepItems>("Progress/StepItems"),
    UIBind<&GameUIBase::Gobj_ProgressStep>("Progress/StepItems/ProgressStep"),
    UIBind<&GameUIBase::Txt_ProgressNum>("ProgressNum"),
};
}  // namespace

void GameUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kGameUIBaseBindings);
}

void GameUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kGameUIBaseBindings);
}

namespace {
// What the HUD itself finds beside its binding base's nodes, and its skill buttons.
const UIBinding kGameUIBindings[] = {
    UIBind<&GameUI::Ssldr_Progress>("Progress"),        UIBind<&GameUI::SkillCanvasG>("SkillItem"),
    UIBind<&GameUI::Img_SkillIcon>("SkillItem/Icon"),   UIBind<&GameUI::Btn_SkillUse>("SkillItem/Use"),
    UIBind<&GameUI::Txt_SkillTimer>("SkillItem/Timer"), UIBind<&GameUI::Img_NextSize>("Progress/NextSize"),
};
const UIBinding kSkillButtonBindings[] = {
    UIBindAt<&GameUI::SkillBtns, 0>("Skill_SpeedUp"),
    UIBindAt<&GameUI::SkillBtns, 1>("Skill_Magnet"),
};
}  // namespace

void GameUI::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    GameUIBase::CollectBindings(out);
    out.emplace_back(kGameUIBindings);
    out.emplace_back(kSkillButtonBindings);
}

void GameUI::OnInitialize(Engine::Transform& uiRoot) {
    GameUIBase::OnInitialize(uiRoot);
    BindWidgets(uiRoot, kGameUIBindings);
    if (UIButton* b = Btn_SkillUse.Get()) b->OnClick.AddListener([this] { ClickSkillUse(); });
    NSL_Init(uiRoot);

    _formatted.reserve(kFormattedRoom);
    // The progress text grows with the weights (an endless run's reach six digits and more): its
    // room is made now, so a longer number in play is no heap call.
    if (Engine::Text* t = Txt_ProgressNum.Get()) t->ReserveText(kFormattedRoom);
    ReadFormats();

    _levelManager = LevelManager::Instance();
    if (LevelManager* lm = _levelManager.Get()) _player = lm->Player;
    if (Engine::SceneObject* steps = Gobj_StepItems.Get()) _stepParent = &steps->GetTransform();
    _stepRTrans.clear();
    if (Engine::SceneObject* step = Gobj_ProgressStep.Get())
        _stepRTrans.emplace_back(step->GetComponent<Engine::RectTransform>());

    // The fish of each growth stage, and the star of the goal, for the bar's end: loaded once here,
    // so that showing the next one in play loads nothing.
    for (size_t i = 0; i < _stageSprites.size(); ++i)
        _stageSprites[i] =
            Engine::Resources::Load<Engine::Sprite>("Image/Player/player_lv" + std::to_string(i));
    _goalSprite = Engine::Resources::Load<Engine::Sprite>("Image/UI/icon_star");

    // The pieces the fish must stay clear of; the safe area tells the camera.
    static constexpr std::array<std::string_view, 6> kPieces{"Title",         "Progress",     "ProgressNum",
                                                             "Skill_SpeedUp", "Skill_Magnet", "SkillItem"};
    std::array<Engine::Transform*, kPieces.size()> pieces{};
    for (size_t i = 0; i < kPieces.size(); ++i) pieces[i] = uiRoot.Find(kPieces[i]);
    HudSafeArea* safe = uiRoot.GetSceneObject().GetComponent<HudSafeArea>();
    if (!safe) safe = uiRoot.GetSceneObject().AddComponent<HudSafeArea>();
    safe->SetPieces(pieces);
    _safeArea = safe;
}

void GameUI::NSL_Init(Engine::Transform& uiRoot) { BindWidgets(uiRoot, kSkillButtonBindings); }

void GameUI::OnShow(UIArgs /*args*/) {
    if (HudSafeArea* safe = _safeArea.Get()) safe->Apply();
    _shownStage = -2;
    LevelManager* lm = _levelManager.Get();
    GameLogic::LevelContainer* container = lm ? lm->LevelContainer.Get() : nullptr;
    _gameLayerControl = container ? container->GameLayerCtrl.Get() : nullptr;
    if (!_player && lm) _player = lm->Player;

    ShowTitle();

    GameLogic::LevelGoal* goal = container ? container->LevelGoalCtrl.Get() : nullptr;
    _goal = goal;
    _goalWeight = goal ? goal->GoalWeight : 0;

    if (SmoothSlider* s = Ssldr_Progress.Get()) s->SetValue(0.0f, false);
    GameLogic::Units::Player* player = _player.Get();
    ShowProgress(player ? player->CurWeight : 0);
    _shown.Clear();  // a second show without a close starts over
    if (player)
        _shown.Keep(player->OnWeightChange.Join(Extend::Event::MakeCallback<&GameUI::ShowProgress>(this)));

    StopOfferTimer();
    _offerOpen = false;
    if (Engine::TweenAnimation* anim = SkillCanvasG.Get()) anim->Rewind();
    if (Engine::Text* t = Txt_SkillTimer.Get()) t->SetText(std::string());
    JoinOffers();

    NSL_OnShow();
    ShowLevelStep();
}

void GameUI::ReadFormats() {
    _titleFmt = GameLogic::Utf16::FromUtf8(ConfigManger::Instance().GetTextContent(TitleTextID));
    _progressFmt = GameLogic::Utf16::FromUtf8(ConfigManger::Instance().GetTextContent(ProgressTextID));
    // The skill icons are loaded with the view (and with a language), not on the first offer in play.
    for (size_t i = 0; i < _skillIcons.size(); ++i)
        _skillIcons[i] = std::dynamic_pointer_cast<Engine::Sprite>(
            ConfigManger::Instance().GetSpriteContent(GameLogic::Const::SkillInfos[i].SpriteID));
}

void GameUI::ShowTitle() {
    const LevelManager* lm = _levelManager.Get();
    const Assets::Config::LevelData* level = lm ? lm->CurLevelData() : nullptr;
    if (Engine::Text* title = Txt_Title.Get(); title && lm && lm->IsEndless())
        title->SetText(ConfigManger::Instance().GetTextContent(EndlessTitleTextID));
    else if (title && level)
        title->SetText(FormatText(_formatted, _titleFmt, static_cast<int32_t>(level->ID)));
}

void GameUI::OnLanguageChange() {
    ReadFormats();
    if (!UIManager::Instance().IsTheUIShowing(NAME)) return;
    ShowTitle();
    const GameLogic::Units::Player* player = _player.Get();
    if (Engine::Text* t = Txt_ProgressNum.Get(); t && player)
        t->SetText(FormatText(_formatted, _progressFmt, player->CurWeight, _goalWeight));
    if (Engine::Image* icon = Img_SkillIcon.Get(); icon && _offerOpen)
        icon->SetSprite(_skillIcons[static_cast<size_t>(_curSkill)]);
}

void GameUI::OnClose() {
    NSL_OnClose();
    _shown.Clear();
    StopOfferTimer();
    _offerOpen = false;
}

void GameUI::OnDestory() {
    if (!_shown.Empty()) OnClose();
    _shown.Clear();
    StopOfferTimer();
}

void GameUI::NSL_OnShow() {
    for (const auto& b : SkillBtns)
        if (GameUI_SkillBtn* btn = b.Get()) btn->OnShow();
}

void GameUI::NSL_OnClose() {
    for (const auto& b : SkillBtns)
        if (GameUI_SkillBtn* btn = b.Get()) btn->OnClose();
}

// Hides the step marker collected in OnInitialize; growth shows through the bar alone.
void GameUI::ShowLevelStep() {
    for (const auto& r : _stepRTrans)
        if (Engine::RectTransform* rt = r.Get()) rt->GetSceneObject().SetActive(false);
}

void GameUI::ShowProgress(int32_t pw) {
    // An endless run moves its goal on at every new layer.
    if (const GameLogic::LevelGoal* goal = _goal.Get()) _goalWeight = goal->GoalWeight;
    if (Engine::Text* t = Txt_ProgressNum.Get())
        t->SetText(FormatText(_formatted, _progressFmt, pw, _goalWeight));
    int32_t target = _goalWeight;
    int32_t nextStage = -1;  // the goal
    if (const GameLogic::GameLayerControl* layers = _gameLayerControl.Get()) {
        const auto next = static_cast<size_t>(layers->CurLayerLv) + 1;
        if (next < layers->GameLayers().size()) {
            target = layers->GameLayers()[next].PlayerWeight;
            nextStage = layers->GameLayers()[next].PlayerAnimLv;
        }
    }
    // At the bar's end, what the bar leads to: the fish of the next size, or the goal's star.
    if (Engine::Image* icon = Img_NextSize.Get(); icon && nextStage != _shownStage) {
        _shownStage = nextStage;
        const size_t stage =
            static_cast<size_t>(std::clamp(nextStage, 0, static_cast<int32_t>(_stageSprites.size()) - 1));
        icon->SetSprite(nextStage < 0 ? _goalSprite : _stageSprites[stage]);
    }
    // A target of 0 or less (a goal left unset in content) reads as reached instead of dividing by 0.
    const float value = target > 0 ? static_cast<float>(pw) / static_cast<float>(target) : 1.0f;
    if (SmoothSlider* s = Ssldr_Progress.Get()) s->SetValue(value, true);
}

void GameUI::ShowSkillItem(bool state) {
    Engine::TweenAnimation* anim = SkillCanvasG.Get();
    if (!state) {
        if (anim) anim->Rewind();
        if (Engine::Text* t = Txt_SkillTimer.Get()) t->SetText(std::string());
        return;
    }
    _curSkill = static_cast<ESkillType>(Engine::Random::Range(0, 2));
    // An offer of a skill that is already running could not be used: offer the other one then.
    if (const SkillManager* sm = SkillManager::Instance()) {
        const ESkillType other = _curSkill == ESkillType::SpeedUp ? ESkillType::Magnet : ESkillType::SpeedUp;
        if (sm->IsRunning(_curSkill) && !sm->IsRunning(other)) _curSkill = other;
    }
    if (Engine::Image* icon = Img_SkillIcon.Get()) {
        icon->SetSprite(_skillIcons[static_cast<size_t>(_curSkill)]);
        icon->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    SetActive(Btn_SkillUse.Get(), true);
    if (anim) anim->Restart();
}

void GameUI::UpdateSkillTimer(int32_t timer) {
    if (timer <= 0) {
        ShowSkillItem(false);
        return;
    }
    if (Engine::Text* t = Txt_SkillTimer.Get())
        t->SetText(FormatText(_formatted, u"{0}:{1}", timer / 60, timer % 60));
    SetActive(Btn_SkillUse.Get(), false);
}

// Opening the detail view does not use up the offer: _offerOpen and _offerLeft stay as they are
// until OnSkillPlayMsg or the countdown ends it.
void GameUI::ClickSkillUse() {
    // The detail view joins its message when it shows, so it must show first.
    UIManager::Instance().ShowGameUI(SkillDetailUIName);
    const Engine::Image* icon = Img_SkillIcon.Get();
    MessageCenter::SendMessage<ESkillType, std::shared_ptr<Engine::Sprite>>(
        MessageID::UI_SKILL_DETAIL_SHOW, _curSkill, icon ? icon->GetSprite() : nullptr);
}

void GameUI::JoinOffers() {
    _shown.Keep(MessageCenter::Join(MessageID::UI_GAME_SHOW_SKILL_ITEM,
                                    Callback<>::Bind<&GameUI::OnShowSkillItemMsg>(this)));
    _shown.Keep(MessageCenter::Join(MessageID::UI_GAME_SKILL_PLAY,
                                    Callback<ESkillType>::Bind<&GameUI::OnSkillPlayMsg>(this)));
}

void GameUI::OnShowSkillItemMsg() { StartOffer(); }

void GameUI::OnSkillPlayMsg(ESkillType type) {
    // The offered skill started (through the panel or its own button): the offer is used up.
    if (_offerOpen && type == _curSkill) EndOffer();
}

void GameUI::StartOffer() {
    ShowSkillItem(true);
    _offerOpen = true;
    _offerLeft = OfferSeconds;
    _waitLeft = 0;
    const OnScheduler tick = OnScheduler::Bind<&GameUI::OnOfferTick>(this);
    // Removing before adding keeps a single timer and starts its second afresh, whether the call
    // comes from the tick itself or from a message during a running offer.
    Scheduler::Instance().RemoveTimer(tick);
    Scheduler::Instance().AddTimer(1.0f, true, tick);
}

void GameUI::EndOffer() {
    _offerOpen = false;
    // The timer is not restarted here, so when a skill message ends the offer between two ticks,
    // the first second of the wait is shorter.
    _waitLeft = NextOfferSeconds;
    if (Engine::Image* icon = Img_SkillIcon.Get()) icon->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.45f));
    UpdateSkillTimer(_waitLeft);
}

void GameUI::OnOfferTick() {
    // Both countdowns are play time: a break the player takes (the options open, the window in
    // the background) costs neither the offer nor the wait for the next one.
    if (GameManager::Instance().IsPausedByAnyReason()) return;
    if (_offerOpen) {
        if (--_offerLeft <= 0) EndOffer();
        return;
    }
    --_waitLeft;
    UpdateSkillTimer(_waitLeft);
    if (_waitLeft <= 0) StartOffer();
}

void GameUI::StopOfferTimer() {
    Scheduler::Instance().RemoveTimer(OnScheduler::Bind<&GameUI::OnOfferTick>(this));
}
