#pragma once
// A scroll view: a Content rectangle moved inside a Viewport by dragging. The viewport clips what
// is drawn and what the pointer hits (the scroll view gives it a RectMask2D if it has none).
// Movement: Unrestricted, Elastic (content pulled past an edge springs back; dragging past it
// meets a rubber-band resistance) or Clamped (never past an edge). With Inertia the content keeps
// moving after release, slowing by DecelerationRate per second.
//
// NormalizedPosition is (0, 0) with the content's lower-left corner at the viewport's, (1, 1) at
// the upper-right; along an axis where the content fits inside the viewport it reads 0.
// OnValueChanged(normalizedPosition) runs whenever the content moves.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
// Callers of GetComponent<T>() on widgets need its body, which lives with SceneObject.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

enum class EMovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Handle<RectTransform> Content;
    Handle<RectTransform> Viewport;  // none: the scroll view's own rectangle
    bool Horizontal = true;
    bool Vertical = true;
    EMovementType MovementType = EMovementType::Elastic;
    float Elasticity = 0.1f;  // seconds to spring back
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // velocity kept after one second
    UIEvent<glm::vec2> OnValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisabled() override;

    static void RegisterFields();

private:
    void SetNormalizedPosition(float value, int axis);
    RectTransform* ViewRectTransform() const;
    // Viewport and content rectangles, in the viewport's space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    bool LocalPointer(glm::vec2 screen, glm::vec2& out) const;

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _prevPosition{0.0f};
    glm::vec2 _lastReported{-1.0f};
};

}  // namespace Engine
