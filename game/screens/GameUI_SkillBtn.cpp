/*
 * Drives one skill button of the HUD. OnCreated looks up the child nodes and hooks the click, and
 * OnShow joins the message handlers that move the button between its looks. A click only asks
 * SkillManager to play the skill; the running and cool-down art changes when a message comes back.
 * Each handler drops messages for another skill type, so several buttons can listen to the same
 * ids. OnCreated has to run before OnShow, which writes the key hint through a handle filled
 * there.
 */
#include "game/screens/GameUI_SkillBtn.h"

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/SkillManager.h"
#include "game/input/KeyBindings.h"
#include "game/ui/widgets/UIButton.h"

using Extend::Event::Callback;
using Extend::Event::MessageCenter;
using Extend::Event::MessageID;
using GameLogic::ESkillType;

namespace {

// Gives null when the node is missing or lacks the component, so the handle stays empty and later
// code has to test it through Get().
template <class T>
Engine::Handle<T> Child(Engine::Transform& root, std::string_view path) {
    Engine::Transform* node = root.Find(path);
    return node ? node->GetComponent<T>() : nullptr;
}

// Switches the whole scene object, not just the component, so whatever else sits on that object
// goes with it.
void Show(Engine::Component* c, bool on) {
    if (c) c->GetSceneObject().SetActive(on);
}

}  // namespace

void GameUI_SkillBtn::OnCreated() {
    Engine::Transform& root = GetTransform();
    Btn_PlaySkill = Child<UIButton>(root, "PlaySkill");
    Img_CDMask = Child<Engine::Image>(root, "CDMask");
    Txt_CD = Child<Engine::Text>(root, "CD");
    Img_RuningBG = Child<Engine::Image>(root, "RuningBG");
    Img_RuningFG = Child<Engine::Image>(root, "RuningFG");
    if (Engine::Transform* hint = root.Find("KeyHint")) Gobj_KeyHint = &hint->GetSceneObject();
    if (UIButton* b = Btn_PlaySkill.Get()) b->OnClick.AddListener([this] { OnPlaySkillClick(); });
    // Comes after the lookups: run earlier, it would find empty handles and leave the layout's own
    // active states in place.
    ResetState();
}

// The callbacks are bound to this object, so they must go with it; a message sent later would
// otherwise call into a destroyed button.
void GameUI_SkillBtn::OnDestroyed() { _skillMessages.Clear(); }

void GameUI_SkillBtn::OnPlaySkillClick() {
    if (SkillManager* sm = SkillManager::Instance()) sm->PlaySkill(SkillType);
}

// Read afresh on each call, so a changed key works from the next frame, while the hint's text
// follows at the next OnShow. A skill type other than the two named gets Num3.
Engine::EKey GameUI_SkillBtn::PressKey() const {
    // The player's own keys for the two skills (the controls panel), 1 and 2 unless changed.
    return SkillType == ESkillType::SpeedUp  ? KeyBindings::Instance().Key(EKeyAction::Skill1)
           : SkillType == ESkillType::Magnet ? KeyBindings::Instance().Key(EKeyAction::Skill2)
                                             : Engine::EKey::Num3;
}

Engine::EKey GameUI_SkillBtn::PadKey() const {
    return SkillType == ESkillType::SpeedUp  ? Engine::EKey::PadLeftShoulder
           : SkillType == ESkillType::Magnet ? Engine::EKey::PadRightShoulder
                                             : Engine::EKey::None;
}

void GameUI_SkillBtn::OnFrame() {
    // The key works like a click on the button: same sound, same handler.
    if (Engine::Input::GetKeyDown(PressKey()) || Engine::Input::GetKeyDown(PadKey())) {
        if (UIButton* b = Btn_PlaySkill.Get()) b->Press();
    }
    // Key hints are for keyboards; once a finger touches the screen they go.
    if (!_touchSeen) {
        const int n = Engine::Input::TouchCount();
        for (int i = 0; i < n; ++i) {
            // The flag is never cleared, so one touch ends this check for good and the hint stays
            // hidden: OnShow rewrites its text but does not activate it. Touches with a negative
            // FingerId do not count.
            if (Engine::Input::GetTouch(i).FingerId >= 0) _touchSeen = true;
        }
        if (_touchSeen) {
            if (Engine::SceneObject* hint = Gobj_KeyHint.Get()) hint->SetActive(false);
        }
    }
}

void GameUI_SkillBtn::ResetState() {
    if (UIButton* b = Btn_PlaySkill.Get()) b->SetInteractable(true);
    Show(Img_CDMask.Get(), false);
    if (Engine::Text* t = Txt_CD.Get()) t->SetText(std::string());
    Show(Img_RuningBG.Get(), false);
    Show(Img_RuningFG.Get(), false);
}

void GameUI_SkillBtn::OnShow() {
    // The hint names the key as it is now.
    if (Engine::SceneObject* hint = Gobj_KeyHint.Get())
        if (Engine::Transform* key = hint->GetTransform().Find("Key"))
            if (auto* text = key->GetComponent<Engine::Text>())
                text->SetText(std::string(Engine::Input::KeyName(PressKey())));
    // The handlers stay joined while the HUD is hidden (a skill may end in the win view); they leave
    // only with the button itself.
    if (!_skillMessages.Empty()) return;
    _skillMessages.Keep(MessageCenter::Join(MessageID::UI_GAME_SKILL_PLAY,
                                            Callback<ESkillType>::Bind<&GameUI_SkillBtn::OnSkillPlay>(this)));
    _skillMessages.Keep(
        MessageCenter::Join(MessageID::UI_GAME_SKILL_PLAY_TIMER,
                            Callback<ESkillType, float>::Bind<&GameUI_SkillBtn::OnSkillPlayTimer>(this)));
    _skillMessages.Keep(MessageCenter::Join(
        MessageID::UI_GAME_SKILL_CD, Callback<ESkillType, int32_t>::Bind<&GameUI_SkillBtn::OnSkillCD>(this)));
    _skillMessages.Keep(
        MessageCenter::Join(MessageID::UI_GAME_SKILL_CD_TIMER,
                            Callback<ESkillType, int32_t>::Bind<&GameUI_SkillBtn::OnSkillCDTimer>(this)));
    _skillMessages.Keep(MessageCenter::Join(
        MessageID::UI_GAME_SKILL_ACTIVE, Callback<ESkillType>::Bind<&GameUI_SkillBtn::OnSkillActive>(this)));
}

void GameUI_SkillBtn::OnSkillPlay(ESkillType type) {
    if (type != SkillType) return;
    Show(Img_RuningBG.Get(), true);
    Show(Img_RuningFG.Get(), true);
    // Refills the ring, which the last run may have left partly or wholly empty; the timer
    // messages then lower it.
    if (Engine::Image* fg = Img_RuningFG.Get()) fg->SetFillAmount(1.0f);
}

void GameUI_SkillBtn::OnSkillPlayTimer(ESkillType type, float share) {
    if (type != SkillType) return;
    // The share is used directly as the fill, so 0.25 leaves a quarter of the ring.
    if (Engine::Image* fg = Img_RuningFG.Get()) fg->SetFillAmount(share);
}

void GameUI_SkillBtn::OnSkillCD(ESkillType type, int32_t seconds) {
    if (type != SkillType) return;
    Show(Img_RuningBG.Get(), false);
    Show(Img_RuningFG.Get(), false);
    Show(Img_CDMask.Get(), true);
    // Must be stored before SetSeconds, which divides by it. A cool-down of 10 starts the mask at
    // 10/10 = 1, and a later timer message of 4 gives 0.4; in the other order the first fill would
    // be scaled by the previous cool-down.
    _cdLength = seconds;
    SetSeconds(seconds);
}

void GameUI_SkillBtn::OnSkillCDTimer(ESkillType type, int32_t seconds) {
    if (type != SkillType) return;
    SetSeconds(seconds);
}

void GameUI_SkillBtn::OnSkillActive(ESkillType type) {
    if (type != SkillType) return;
    ResetState();
}

void GameUI_SkillBtn::SetSeconds(int32_t seconds) {
    // Digits written into a small buffer: short texts stay inside the string's own storage, so
    // the once-a-second update allocates nothing.
    char buf[16];
    // An int32_t needs at most 11 characters with its sign, so the buffer cannot run out and the
    // error code needs no check. No terminator is written, which is why the string is built from
    // the two pointers.
    const auto res = std::to_chars(buf, buf + sizeof(buf), seconds);
    if (Engine::Text* t = Txt_CD.Get()) t->SetText(std::string(buf, res.ptr));
    // The dark sweep shrinks with the seconds left.
    if (Engine::Image* mask = Img_CDMask.Get())
        mask->SetFillAmount(_cdLength > 0 ? static_cast<float>(seconds) / static_cast<float>(_cdLength)
                                          : 0.0f);
}

// Only the skill type is registered as a field; the widget handles are filled by path in
// OnCreated.
void GameUI_SkillBtn::RegisterType() {
    Engine::TypeRegistry::Register<GameUI_SkillBtn, Engine::Component>("GameUI_SkillBtn")
        .Field("SkillType", &GameUI_SkillBtn::SkillType);
}
