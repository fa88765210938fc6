/*
 * Shows a hurt as a fade of one overlay canvas group, run through static state: the component
 * created last supplies the group and the pictures. ShowBloodAnim stops the running fades, picks
 * the look, fades in, and leaves it to the completion callback to start the matching fade-out. The
 * look is chosen anew at each hurt, so a changed option shows at the next one.
 */
#include "game/units/ShowPlayerBlood.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/audio/VibratorTool.h"
#include "game/ui/AccessibilityOptions.h"

namespace GameLogic::Units {

namespace {
constexpr int64_t kVibrateMs = 50;
constexpr int32_t kVibrateAmplitude = 6;

void FadeOut(float time) {
    // The overlay is looked up again because this runs when the fade-in ends, and the component
    // may be gone by then.
    if (Engine::CanvasGroup* group = ShowPlayerBlood::Overlay())
        Engine::Tweens::Fade(*group, 0.0f, time).SetEase(Engine::EEase::Linear);
}
void FlashOut() { FadeOut(ShowPlayerBlood::FlashTime); }
void PulseOut() { FadeOut(ShowPlayerBlood::PulseOutTime); }
}  // namespace

Engine::CanvasGroup* ShowPlayerBlood::Overlay() { return _canvasGroup.Get(); }

void ShowPlayerBlood::OnCreated() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    _self = this;
    if (const Engine::Image* image = GetComponent<Engine::Image>()) _flashSprite = image->GetSprite();
}

void ShowPlayerBlood::OnDestroyed() {
    // Clear only what still points at this component, so that destroying an old overlay after a
    // new one was created leaves the new one working.
    if (_canvasGroup.Get() == GetComponent<Engine::CanvasGroup>()) _canvasGroup.Reset();
    if (_self.Get() == this) _self.Reset();
}

bool ShowPlayerBlood::ShowsEdgePulse() {
    const ShowPlayerBlood* self = _self.Get();
    return self && self->_edgeShown;
}

void ShowPlayerBlood::UseLook(bool flash) {
    ShowPlayerBlood* self = _self.Get();
    if (!self) return;
    // Without an EdgeSprite the full flash is shown even when the option is off.
    const bool edge = !flash && self->EdgeSprite;
    self->_edgeShown = edge;
    if (Engine::Image* image = self->GetComponent<Engine::Image>()) {
        const std::shared_ptr<Engine::Sprite>& sprite = edge ? self->EdgeSprite : self->_flashSprite;
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
    }
}

void ShowPlayerBlood::ShowBloodAnim() {
    if (_tweener.IsActive()) _tweener.Kill();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The fade-out of an earlier flash may still run: stop it so the two do not fight.
        Engine::TweenService::Instance().KillTweensOf(group);
        // Must come before ShowsEdgePulse, which reads the choice made here.
        UseLook(AccessibilityOptions::Instance().BiteFlash());
        if (ShowsEdgePulse()) {
            _tweener = Engine::Tweens::Fade(*group, PulseAlpha, PulseInTime).SetEase(Engine::EEase::Linear);
            _tweener.OnComplete(&PulseOut);
        } else {
            _tweener = Engine::Tweens::Fade(*group, 1.0f, FlashTime).SetEase(Engine::EEase::Linear);
            _tweener.OnComplete(&FlashOut);
        }
    }
    Vibrate();
}

void ShowPlayerBlood::Vibrate() {
    if (VibratorTool* vibrator = VibratorTool::Instance())
        vibrator->StartVibrator(kVibrateMs, kVibrateAmplitude);
}

void ShowPlayerBlood::RegisterType() {
    Engine::TypeRegistry::Register<ShowPlayerBlood, Engine::Component>("GameLogic.Units.ShowPlayerBlood")
        .Field("EdgeSprite", &ShowPlayerBlood::EdgeSprite);
}

}  // namespace GameLogic::Units
