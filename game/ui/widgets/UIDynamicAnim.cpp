/*
 * Starts two independent things for each request: a timer that runs the callback after the
 * duration, and, if the target line is not fully in sight, a tween of the scroll view's normalized
 * position. The list supplies the line, step and range values, so Init must name it before a
 * scroll can happen.
 */
#include "game/ui/widgets/UIDynamicAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UITweens.h"
#include "game/core/Scheduler.h"
#include "game/ui/widgets/UIDynamic.h"

// The timer is identified by the method and instance bound here, so this must match the binding
// passed to AddTimer.
void UIDynamicAnim::CancelTimer() {
    Scheduler::Instance().RemoveTimer(OnScheduler::Bind<&UIDynamicAnim::OnTimeUp>(this));
}

void UIDynamicAnim::OnTimeUp() {
    // The callback may start another smooth scroll, which keeps a new one.
    std::function<void()> callback = std::move(_callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly, and before
    // the call, so that a callback set during the call is not wiped.
    _callback = nullptr;
    if (callback) callback();
}

void UIDynamicAnim::SetIndexInSightSmoothly(int index, float duration, std::function<void()> callback) {
    _callback = std::move(callback);
    CancelTimer();
    // The timer starts before the early returns below, so the callback still comes when there is
    // nothing to scroll. Cancelling first leaves one timer per component.
    Scheduler::Instance().AddTimer(duration, false, OnScheduler::Bind<&UIDynamicAnim::OnTimeUp>(this));

    UIDynamic* list = UIDynamicComp.Get();
    Engine::ScrollView* view = list ? list->scrollRect.Get() : nullptr;
    if (!list || !view) return;
    const int current = list->GetCurScrollPerLineIndex();
    const int target = index / std::max(list->maxPerLine, 1);
    const float step = list->LineStep();
    const float viewSize = list->ViewSize();
    if (step <= 0.0f) return;
    const int visible = static_cast<int>(std::floor(viewSize / step));
    // The first line shown may be cut off at the edge, so it does not count as in sight.
    if (target >= current + 1 && target <= current + visible) return;
    const float goal = target < current + 1 ? step * static_cast<float>(target)
                                            : step * static_cast<float>(target + 1) - viewSize;
    const float bound = list->MaxAnchorPos();
    // Two tweens must not drive the same scroll position.
    _scroll.Kill();
    if (list->arrangement == UIDynamic::Arrangement::Vertical) {
        if (bound <= 0.0f) return;
        const float to = 1.0f - std::clamp(goal / bound, 0.0f, 1.0f);
        _scroll = Engine::Tweens::VerticalNormalizedPosition(*view, to, duration);
    } else if (list->arrangement == UIDynamic::Arrangement::Horizontal) {
        // Horizontal positions run from 0 at the start to 1 at the end of the content.
        if (bound >= 0.0f) return;
        const float to = std::clamp(goal / -bound, 0.0f, 1.0f);
        _scroll = Engine::Tweens::HorizontalNormalizedPosition(*view, to, duration);
    }
}

// Drops the callback only; a running scroll tween is stopped in OnDestroyed.
void UIDynamicAnim::OnDisabled() {
    CancelTimer();
    _callback = nullptr;
}

void UIDynamicAnim::OnDestroyed() {
    CancelTimer();
    _scroll.Kill();
}

void UIDynamicAnim::RegisterType() {
    Engine::TypeRegistry::Register<UIDynamicAnim, Engine::Component>("UIDynamicAnim")
        .Field("UIDynamicComp", &UIDynamicAnim::UIDynamicComp);
}
