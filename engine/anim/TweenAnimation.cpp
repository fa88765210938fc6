/*
 * Builds a tween from a component's content-set fields and plays it on the component's own object.
 * Restart and Rewind kill the current tween and call Make, which picks the target by Kind, applies
 * the start value and settings, and hooks up the completion. Disabling or destroying the component
 * kills the tween as well, because its completion callback points back at the component.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/anim/TweenTargets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

namespace {
// Prefers a target that covers its children, wherever it stands among the components; otherwise
// gives the first one found, or null.
IAlphaTarget* AlphaTargetOf(const SceneObject& o) {
    IAlphaTarget* first = nullptr;
    for (const auto& c : o.Components()) {
        auto* a = dynamic_cast<IAlphaTarget*>(c.get());
        if (!a) continue;
        if (a->CoversChildren()) return a;
        if (!first) first = a;
    }
    return first;
}
}  // namespace

Tween TweenAnimation::Make() {
    Transform& t = GetTransform();
    SceneObject& o = GetSceneObject();
    Tween tw;
    switch (Kind) {
        case ETweenKind::Scale:
            tw = Tweens::Scale(t, glm::vec3(To), Duration);
            if (UseFrom) tw.From(glm::vec3(From));
            break;
        case ETweenKind::Move:
            tw = Tweens::LocalMove(t, glm::vec3(To), Duration);
            if (UseFrom) tw.From(glm::vec3(From));
            break;
        case ETweenKind::Rotate:
            tw = Tweens::Rotate(t, To.x, Duration);
            if (UseFrom) tw.From(From.x);
            break;
        case ETweenKind::Fade:
            if (auto* a = AlphaTargetOf(o))
                tw = Tweens::Fade(*a, To.x, Duration);
            else if (auto* r = o.GetComponent<SpriteRenderer>())
                tw = Tweens::Fade(*r, To.x, Duration);
            if (tw && UseFrom) tw.From(From.x);
            break;
        case ETweenKind::Color: {
            const Color end(To.x, To.y, To.z, To.w);
            if (auto* c = o.GetComponent<IColorTarget>()) {
                // The lambdas hold a bare interface pointer, so the Object behind it is passed as
                // owner to end the tween with it.
                tw = Tweens::To([c] { return c->GetColor(); }, [c](Color v) { c->SetColor(v); }, end,
                                Duration, dynamic_cast<Object*>(c));
            } else if (auto* r = o.GetComponent<SpriteRenderer>()) {
                tw = Tweens::ColorTo(*r, end, Duration);
            }
            if (tw && UseFrom) tw.From(Color(From.x, From.y, From.z, From.w));
            break;
        }
    }
    // Inactive here only if Fade or Color found no target.
    if (!tw) {
        Log::Error("TweenAnimation on '" + o.Path() + "': nothing on the object to fade or colour");
        return tw;
    }
    // Auto-kill is off so that IsComplete can be observed after the end; the record then stays
    // until Kill, which each replay calls first.
    tw.SetEase(Ease).SetDelay(Delay).SetLoops(Loops, LoopType).SetAutoKill(false);
    tw.OnComplete([this] {
        // Read when the tween ends, so a callback set after the start still counts.
        if (_onComplete) _onComplete();
    });
    return tw;
}

// Made anew each time, so settings changed since the last play take effect.
void TweenAnimation::Restart() {
    _tween.Kill();
    _tween = Make();
}

void TweenAnimation::Rewind() {
    _tween.Kill();
    _tween = Make();
    // With UseFrom this writes the start value at once. Without it nothing has been captured, so
    // the object keeps its present value until Resume.
    _tween.Rewind();
}

void TweenAnimation::OnEnabled() {
    if (PlayOnEnable) Restart();
}

void TweenAnimation::OnDisabled() { _tween.Kill(); }

void TweenAnimation::OnDestroyed() { _tween.Kill(); }

void TweenAnimation::RegisterFields() {
    // The numbers must match the declaration order of the enums.
    TypeRegistry::RegisterEnum<ETweenKind>(
        "Engine.ETweenKind", {{"Scale", 0}, {"Move", 1}, {"Rotate", 2}, {"Fade", 3}, {"Color", 4}});
    TypeRegistry::RegisterEnum<ELoopType>("Engine.ELoopType", {{"Restart", 0}, {"Yoyo", 1}});
    TypeRegistry::Register<TweenAnimation, Component>("Engine.TweenAnimation")
        .Field("Kind", &TweenAnimation::Kind)
        .Field("From", &TweenAnimation::From)
        .Field("To", &TweenAnimation::To)
        .Field("UseFrom", &TweenAnimation::UseFrom)
        .Field("Duration", &TweenAnimation::Duration)
        .Field("Delay", &TweenAnimation::Delay)
        .Field("Ease", &TweenAnimation::Ease)
        .Field("Loops", &TweenAnimation::Loops)
        .Field("LoopType", &TweenAnimation::LoopType)
        .Field("PlayOnEnable", &TweenAnimation::PlayOnEnable)
        .Field("Id", &TweenAnimation::Id);
}

}  // namespace Engine
