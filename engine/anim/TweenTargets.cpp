/*
 * Builds tweens that drive one property of a live component: opacity, colour or orthographic size.
 * Each function gives TweenService the object, the number of floats, a getter, a setter, the end
 * values and the duration. The lambdas capture nothing and cast the Object they are handed back to
 * the type that was passed in, so the float count and the cast must agree with the arguments
 * around them.
 */
#include "engine/anim/TweenTargets.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine::Tweens {

Tween Fade(IAlphaTarget& target, float alpha, float duration) {
    // IAlphaTarget is not itself an Object, so this casts across to the component's other base; a
    // target without one gets an empty Tween.
    auto* object = dynamic_cast<Object*>(&target);
    if (!object) return Tween();
    return TweenService::Instance().Create(
        *object, 1, [](const Object& o, float* v) { v[0] = dynamic_cast<const IAlphaTarget&>(o).GetAlpha(); },
        [](Object& o, const float* v) { dynamic_cast<IAlphaTarget&>(o).SetAlpha(v[0]); }, &alpha, duration);
}

Tween Fade(SpriteRenderer& renderer, float alpha, float duration) {
    return TweenService::Instance().Create(
        renderer, 1, [](const Object& o, float* v) { v[0] = static_cast<const SpriteRenderer&>(o).Color.A; },
        [](Object& o, const float* v) { static_cast<SpriteRenderer&>(o).Color.A = v[0]; }, &alpha, duration);
}

Tween ColorTo(SpriteRenderer& renderer, Color color, float duration) {
    const float end[4] = {color.R, color.G, color.B, color.A};
    return TweenService::Instance().Create(
        renderer, 4,
        [](const Object& o, float* v) {
            const Color c = static_cast<const SpriteRenderer&>(o).Color;
            v[0] = c.R, v[1] = c.G, v[2] = c.B, v[3] = c.A;
        },
        [](Object& o, const float* v) {
            static_cast<SpriteRenderer&>(o).Color = Color(v[0], v[1], v[2], v[3]);
        },
        end, duration);
}

Tween OrthoSize(Camera& camera, float size, float duration) {
    return TweenService::Instance().Create(
        camera, 1, [](const Object& o, float* v) { v[0] = static_cast<const Camera&>(o).OrthographicSize; },
        [](Object& o, const float* v) { static_cast<Camera&>(o).OrthographicSize = v[0]; }, &size, duration);
}

}  // namespace Engine::Tweens
