/*
 * Flashes a blood overlay and vibrates when the player is hurt. The overlay handle and the fade-in
 * tween are static, so callers need no instance; the component just registers its CanvasGroup
 * while it lives.
 */
#include "game/units/ShowPlayerBlood.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/audio/VibratorTool.h"

namespace GameLogic::Units {

namespace {
constexpr int64_t kVibrateMs = 50;
constexpr int32_t kVibrateAmplitude = 6;

void FadeOut() {
    // Looked up again because the overlay may have gone while the fade-in ran.
    if (Engine::CanvasGroup* group = ShowPlayerBlood::Overlay())
        Engine::Tweens::Fade(*group, 0.0f, ShowPlayerBlood::FlashTime).SetEase(Engine::EEase::Linear);
}
}  // namespace

Engine::CanvasGroup* ShowPlayerBlood::Overlay() { return _canvasGroup.Get(); }

void ShowPlayerBlood::OnCreated() { _canvasGroup = GetComponent<Engine::CanvasGroup>(); }

void ShowPlayerBlood::OnDestroyed() {
    // Cleared only if it is still this component's group, so destroying an old overlay does not
    // unregister a newer one.
    if (_canvasGroup.Get() == GetComponent<Engine::CanvasGroup>()) _canvasGroup.Reset();
}

void ShowPlayerBlood::ShowBloodAnim() {
    // This tween is the fade-in alone; the fade-out is not stored and is stopped through its
    // target below.
    if (_tweener.IsActive()) _tweener.Kill();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The fade-out of an earlier flash may still run: stop it so the two do not fight.
        Engine::TweenService::Instance().KillTweensOf(group);
        _tweener = Engine::Tweens::Fade(*group, 1.0f, FlashTime).SetEase(Engine::EEase::Linear);
        _tweener.OnComplete(&FadeOut);
    }
    Vibrate();
}

void ShowPlayerBlood::Vibrate() {
    if (VibratorTool* vibrator = VibratorTool::Instance())
        vibrator->StartVibrator(kVibrateMs, kVibrateAmplitude);
}

}  // namespace GameLogic::Units
