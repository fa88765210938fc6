#include "game/world/ShowPlayerBlood.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace GameLogic::Units {

namespace {
void FadeOut() {
    if (Engine::CanvasGroup* group = ShowPlayerBlood::Overlay())
        Engine::Tweens::Fade(*group, 0.0f, ShowPlayerBlood::FlashTime).SetEase(Engine::EEase::Linear);
}
}  // namespace

Engine::CanvasGroup* ShowPlayerBlood::Overlay() { return _canvasGroup.Get(); }

void ShowPlayerBlood::OnCreated() { _canvasGroup = GetComponent<Engine::CanvasGroup>(); }

void ShowPlayerBlood::OnDestroyed() {
    if (_canvasGroup.Get() == GetComponent<Engine::CanvasGroup>()) _canvasGroup.Reset();
}

void ShowPlayerBlood::ShowBloodAnim() {
    if (_tweener.IsActive()) _tweener.Kill();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The fade-out of an earlier flash may still run: stop it so the two do not fight.
        Engine::TweenService::Instance().KillTweensOf(group);
        _tweener = Engine::Tweens::Fade(*group, 1.0f, FlashTime).SetEase(Engine::EEase::Linear);
        _tweener.OnComplete(&FadeOut);
    }
    Vibrate();
}

// VIBRATION-PENDING: the vibration tool lands with the audio and haptics work.
void ShowPlayerBlood::Vibrate() {}

}  // namespace GameLogic::Units
