/*
 * Drives a creature's sprites and its optional animator. Sprite calls walk SpriteArr and skip
 * handles that resolve to nothing. Animator calls first test the flag that OnStart takes from the
 * handle, then resolve the handle again, so an animator that goes away later is skipped too.
 * Before OnStart has run the flag is false and the animator calls do nothing.
 */
#include "game/units/UnitModel.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Const.h"

namespace GameLogic::Units {

namespace {

// The downcast holds because DoFade hands this accessor to a tween whose target is a
// SpriteRenderer.
void ReadAlpha(const Engine::Object& target, float* out) {
    *out = static_cast<const Engine::SpriteRenderer&>(target).Color.A;
}

void WriteAlpha(Engine::Object& target, const float* value) {
    static_cast<Engine::SpriteRenderer&>(target).Color.A = *value;
}

}  // namespace

void UnitModel::OnStart() { _hasAnimator = static_cast<bool>(Animator); }

void UnitModel::SetSortingOrder(int order) {
    for (const auto& h : SpriteArr)
        if (Engine::SpriteRenderer* s = h.Get()) s->SortingOrder = order;
}

void UnitModel::SetColor(Engine::Color color) {
    for (const auto& h : SpriteArr)
        if (Engine::SpriteRenderer* s = h.Get()) s->Color = color;
}

void UnitModel::DoFade(float endValue, float duration, const std::function<void()>& onComplete) {
    auto& tweens = Engine::TweenService::Instance();
    for (const auto& h : SpriteArr) {
        Engine::SpriteRenderer* s = h.Get();
        if (!s) continue;
        // Must come before Create, or the new tween would be killed too. It stops whatever tween
        // runs on this renderer, not just fades.
        tweens.KillTweensOf(s);
        Engine::Tween t = tweens.Create(*s, 1, &ReadAlpha, &WriteAlpha, &endValue, duration);
        t.SetEase(Engine::EEase::Linear);
        if (onComplete) t.OnComplete(onComplete);
    }
}

void UnitModel::ResetAnimState() { PlayAnim(Const::AnimParams::Empty); }

void UnitModel::SetAnimInt(int iValue) {
    if (!_hasAnimator) return;
    if (Engine::Animator* animator = Animator.Get()) animator->SetInteger(Const::AnimParams::Level, iValue);
}

void UnitModel::SetAnimTrigger(std::string_view trigger) {
    if (!_hasAnimator) return;
    if (Engine::Animator* animator = Animator.Get()) animator->SetTrigger(trigger);
}

void UnitModel::PlayAnim(std::string_view animName) {
    if (!_hasAnimator || animName.empty()) return;
    Engine::Animator* animator = Animator.Get();
    // Looked up first because Animator::Play logs an error for an unknown state, while this call
    // promises silence.
    if (!animator || !animator->Controller || animator->Controller->FindState(animName) < 0) return;
    animator->Play(animName);
}

}  // namespace GameLogic::Units
