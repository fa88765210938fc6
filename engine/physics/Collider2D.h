#pragma once
// Base of the 2D colliders. A collider gives its object a shape in the simulation: on the body of
// the nearest RigidBody2D at or above its object (placed in that body's frame), or, when there is
// no body above it, on a static body of its own. Shapes follow the object's world scale: they are
// rebuilt before the next step when the scale (or the collider's pose relative to its body)
// changes. A disabled collider, or one on an inactive object, has no shape in the simulation.
//
// Contacts are reported after each physics step to the active and enabled components of the
// collider's object and, when the collider sits below its body's object, to that object's as well.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RigidBody2D;
namespace PhysicsDetail {
struct ColliderState;
class PhysicsWorld;
class ShapeBuilder;
}  // namespace PhysicsDetail

// A collider's outline in its own object's space (offset included), before the object's transform.
struct ColliderShape2D {
    bool IsCircle = false;
    glm::vec2 Center{0.0f};  // circles
    float Radius = 0.0f;
    std::vector<glm::vec2> Points;  // polygons: the outline in order, either winding, may be concave
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // A trigger reports overlaps (OnTriggerBegin/Stay) and pushes nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Shift of the shape in the object's local space.
    glm::vec2 Offset() const { return _offset; }
    void SetOffset(glm::vec2 offset);
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    // Restitution: 0 keeps nothing of the impact speed, 1 bounces back at full speed.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The shape's world axis-aligned bounds at the object's current transform.
    Rect Bounds() const;
    // The body the shape is on; nullptr for a collider that is static on its own.
    RigidBody2D* AttachedRigidbody() const;
    // Pieces of the shape in the simulation: 0 while disabled or too small to simulate; a concave
    // polygon is split into several.
    int ShapeCount() const;

    // Fills `out` with the outline (offset included) in the object's local space.
    virtual void DescribeShape(ColliderShape2D& out) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Subclasses call this when their geometry changes; the shape is rebuilt at once.
    void ShapeChanged();

private:
    friend class PhysicsDetail::PhysicsWorld;
    friend class PhysicsDetail::ShapeBuilder;
    std::unique_ptr<PhysicsDetail::ColliderState> _state;
    bool _isTrigger = false;
    glm::vec2 _offset{0.0f};
    float _friction = 0.4f;
    float _bounciness = 0.0f;
};

}  // namespace Engine
