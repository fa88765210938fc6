#pragma once
// Tweens on UI targets (see engine/anim/Tween.h): a canvas group's or graphic's opacity, a
// graphic's colour, a slider's value, a scroll view's normalized position. Each dies quietly with
// its target.

#include <glm/glm.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Slider;
class ScrollView;
class RectTransform;

namespace Tweens {

Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color color, float duration);
// Raises the slider's OnValueChanged as it moves.
Tween Value(Slider& slider, float value, float duration);
Tween NormalizedPosition(ScrollView& view, glm::vec2 position, float duration);
Tween VerticalNormalizedPosition(ScrollView& view, float position, float duration);
Tween HorizontalNormalizedPosition(ScrollView& view, float position, float duration);
Tween AnchorPos(RectTransform& rect, glm::vec2 position, float duration);

}  // namespace Tweens

}  // namespace Engine
