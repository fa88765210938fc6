/*
 * Advances tweens first and then the active animators, with the same dt, and registers the
 * animation types for content.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenAnimation.h"

namespace Engine {

void AnimSystem::Install() {
    static AnimSystem system;
    static bool added = false;
    // Repeated calls add no second subsystem; the static object keeps the pointer valid for the
    // rest of the run.
    if (added) return;
    added = true;
    Application::AddSubsystem(&system);
}

void AnimSystem::Animate(float dt) {
    TweenService::Instance().Update(dt);
    const auto& animators = Animator::All();
    // By index: an animator's behaviours may enable or disable others.
    for (size_t i = 0; i < animators.size(); ++i) {
        // Looked up and checked anew on each step, since an earlier Update may have disabled or
        // destroyed this one.
        Animator* a = animators[i];
        if (a && !a->IsDestroyed() && a->IsActiveAndEnabled()) a->Update(dt);
    }
}

void AnimSystem::Shutdown() { TweenService::Instance().KillAll(); }

void RegisterAnimTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEaseEnum();
    TweenAnimation::RegisterFields();
    Animator::RegisterFields();
    AnimatorController::RegisterLoader();
}

}  // namespace Engine
