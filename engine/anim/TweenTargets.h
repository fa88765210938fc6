#pragma once
// Interfaces through which tweens and the tween-animation component reach opacity and colour on
// components of other modules (UI graphics and canvas groups implement them), plus tweens on the
// render module's sprite renderers and cameras.

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;
class SpriteRenderer;

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // Fades a whole subtree (a canvas group); preferred over a single graphic on the same object.
    virtual bool CoversChildren() const { return false; }
};

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

namespace Tweens {

// Opacity of a component implementing IAlphaTarget (`target` must be one).
Tween Fade(IAlphaTarget& target, float alpha, float duration);
Tween Fade(SpriteRenderer& renderer, float alpha, float duration);
Tween ColorTo(SpriteRenderer& renderer, Color color, float duration);
Tween OrthoSize(Camera& camera, float size, float duration);

}  // namespace Tweens

}  // namespace Engine
