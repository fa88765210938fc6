/*
 * Builds tweens for UI objects by handing TweenService a target, a number of float components, a
 * reader, a writer and the end values. The reader copies the target's current state into a float
 * array and the writer puts such an array back through the target's field or setters. The lambdas
 * capture nothing and work on the object they are given, so the component count and the order of
 * the components must agree between reader, writer and end values.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace Engine::Tweens {

namespace {
// The cast is unchecked. It holds because each lambda names the type of the target passed to the
// same Create call; keep the two in step when copying a function.
template <class T>
T& As(Object& o) {
    return static_cast<T&>(o);
}
template <class T>
const T& As(const Object& o) {
    return static_cast<const T&>(o);
}
}  // namespace

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return TweenService::Instance().Create(
        group, 1, [](const Object& o, float* v) { v[0] = As<CanvasGroup>(o).Alpha; },
        [](Object& o, const float* v) { As<CanvasGroup>(o).Alpha = v[0]; }, &alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return TweenService::Instance().Create(
        graphic, 1, [](const Object& o, float* v) { v[0] = As<Graphic>(o).GetColor().A; },
        [](Object& o, const float* v) {
            // The colour is read afresh at each write and just its alpha replaced, so a change of
            // red, green or blue made during the fade survives.
            auto& g = As<Graphic>(o);
            g.SetColor(g.GetColor().WithAlpha(v[0]));
        },
        &alpha, duration);
}

Tween ColorTo(Graphic& graphic, Color color, float duration) {
    // Same R, G, B, A order as the reader and writer below. The array is a local, so its address
    // is good only until this function returns.
    const float end[4] = {color.R, color.G, color.B, color.A};
    return TweenService::Instance().Create(
        graphic, 4,
        [](const Object& o, float* v) {
            const Color c = As<Graphic>(o).GetColor();
            v[0] = c.R, v[1] = c.G, v[2] = c.B, v[3] = c.A;
        },
        [](Object& o, const float* v) { As<Graphic>(o).SetColor(Color(v[0], v[1], v[2], v[3])); }, end,
        duration);
}

Tween Value(Slider& slider, float value, float duration) {
    return TweenService::Instance().Create(
        slider, 1, [](const Object& o, float* v) { v[0] = As<Slider>(o).Value(); },
        [](Object& o, const float* v) { As<Slider>(o).SetValue(v[0]); }, &value, duration);
}

// Two components are read starting at position.x, which relies on glm keeping x and y next to each
// other. Both axes are written at each step, so scrolling done along either one meanwhile is
// overwritten.
Tween NormalizedPosition(ScrollView& view, glm::vec2 position, float duration) {
    return TweenService::Instance().Create(
        view, 2,
        [](const Object& o, float* v) {
            const glm::vec2 p = As<ScrollView>(o).NormalizedPosition();
            v[0] = p.x, v[1] = p.y;
        },
        [](Object& o, const float* v) {
            As<ScrollView>(o).SetNormalizedPosition({v[0], v[1]});
        },
        &position.x, duration);
}

Tween VerticalNormalizedPosition(ScrollView& view, float position, float duration) {
    return TweenService::Instance().Create(
        view, 1, [](const Object& o, float* v) { v[0] = As<ScrollView>(o).VerticalNormalizedPosition(); },
        [](Object& o, const float* v) { As<ScrollView>(o).SetVerticalNormalizedPosition(v[0]); }, &position,
        duration);
}

Tween HorizontalNormalizedPosition(ScrollView& view, float position, float duration) {
    return TweenService::Instance().Create(
        view, 1, [](const Object& o, float* v) { v[0] = As<ScrollView>(o).HorizontalNormalizedPosition(); },
        [](Object& o, const float* v) { As<ScrollView>(o).SetHorizontalNormalizedPosition(v[0]); }, &position,
        duration);
}

// Animates the anchored position alone; the setters for anchors, pivot and size are not called.
Tween AnchorPos(RectTransform& rect, glm::vec2 position, float duration) {
    return TweenService::Instance().Create(
        rect, 2,
        [](const Object& o, float* v) {
            const glm::vec2 p = As<RectTransform>(o).AnchoredPosition();
            v[0] = p.x, v[1] = p.y;
        },
        [](Object& o, const float* v) {
            As<RectTransform>(o).SetAnchoredPosition({v[0], v[1]});
        },
        &position.x, duration);
}

}  // namespace Engine::Tweens
