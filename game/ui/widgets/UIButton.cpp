/*
 * Sound and cool-down are both ordinary OnClick listeners whose ids are kept so that they can be
 * removed again. A click switches off the raycast target and starts a scheduler timer, and
 * EndClickCD switches it back on.
 */
#include "game/ui/widgets/UIButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/Const.h"
#include "game/core/Scheduler.h"

void UIButton::OnCreated() {
    Engine::Button::OnCreated();
    AttachSound();
    if (_cdTimer > 0.0f) AttachCD();
    if (auto* image = GetComponent<Engine::Image>())
        _raycaster = static_cast<Engine::Graphic*>(image);
    else
        _raycaster = TargetGraphic;
}

// The timer must go too, because its callback is bound to this object and would otherwise run
// after the button is gone.
void UIButton::OnDestroyed() {
    DetachSound();
    if (_cdTimer > 0.0f) DetachCD();
    Scheduler::Instance().RemoveTimer(OnScheduler::Bind<&UIButton::EndClickCD>(this));
}

void UIButton::AttachSound() {
    // The flag makes repeated calls harmless, so one click does not play the sound twice.
    if (_hasAddListener) return;
    _soundListener = OnClick.AddListener([this] { PlayClickSound(); });
    _hasAddListener = true;
}

void UIButton::DetachSound() {
    if (!_hasAddListener) return;
    OnClick.RemoveListener(_soundListener);
    _soundListener = 0;
    _hasAddListener = false;
}

void UIButton::AttachCD() {
    // An id of 0 means no cool-down listener is attached.
    if (_cdListener != 0) return;
    _cdListener = OnClick.AddListener([this] { StartClickCD(); });
}

void UIButton::DetachCD() {
    if (_cdListener == 0) return;
    OnClick.RemoveListener(_cdListener);
    _cdListener = 0;
}

// Touches the listener only when crossing zero: 0.5 to 2 keeps it, 0.5 to 0 removes it, 0 to 1
// adds it. A cool-down already running keeps its old length.
void UIButton::SetCDTimer(float seconds) {
    if (_cdTimer <= 0.0f && seconds > 0.0f)
        AttachCD();
    else if (_cdTimer > 0.0f && seconds <= 0.0f)
        DetachCD();
    _cdTimer = seconds;
}

void UIButton::SetBtnSound(std::string_view sound, bool needSound) {
    if (!sound.empty()) _btnSound = std::string(sound);
    SetBtnNeedSound(needSound);
}

void UIButton::SetBtnNeedSound(bool needSound) {
    if (needSound)
        AttachSound();
    else
        DetachSound();
}

void UIButton::PlayClickSound() {
    // The default is filled in at the first play, so BtnSound() can be empty until then.
    if (_btnSound.empty()) _btnSound = std::string(GameLogic::Const::Sound::BtnClick);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(_btnSound, 1);
}

void UIButton::StartClickCD() {
    // Without a graphic nothing blocks further clicks, so it only warns, and the timer still
    // starts.
    if (Engine::Graphic* g = _raycaster.Get())
        g->SetRaycastTarget(false);
    else
        Engine::Log::Warning(CDWarning);
    const OnScheduler reEnable = OnScheduler::Bind<&UIButton::EndClickCD>(this);
    // Removing the earlier timer first restarts the wait, so an older one cannot end the new
    // cool-down early.
    Scheduler::Instance().RemoveTimer(reEnable);
    Scheduler::Instance().AddTimer(_cdTimer, false, reEnable);
}

void UIButton::EndClickCD() {
    if (Engine::Graphic* g = _raycaster.Get()) g->SetRaycastTarget(true);
}

void UIButton::OnPointerEnter(Engine::PointerEventData& data) {
    Engine::Button::OnPointerEnter(data);
    if (onHover.ListenerCount() > 0) onHover.Invoke(true);
}

void UIButton::OnPointerExit(Engine::PointerEventData& data) {
    Engine::Button::OnPointerExit(data);
    if (onHover.ListenerCount() > 0) onHover.Invoke(false);
}

void UIButton::OnPointerDown(Engine::PointerEventData& data) {
    Engine::Button::OnPointerDown(data);
    if (onPress.ListenerCount() > 0) onPress.Invoke(true);
}

void UIButton::OnPointerUp(Engine::PointerEventData& data) {
    Engine::Button::OnPointerUp(data);
    if (onPress.ListenerCount() > 0) onPress.Invoke(false);
}

// CDTimer is registered through its setter, so assigning it by that route keeps the listener in
// step with the value.
void UIButton::RegisterType() {
    Engine::TypeRegistry::Register<UIButton, Engine::Button>("UIButton")
        .Field("_btnSound", &UIButton::_btnSound, Engine::FieldPrivateSerialized)
        .Property<float>("CDTimer", &UIButton::CDTimer, &UIButton::SetCDTimer);
}
