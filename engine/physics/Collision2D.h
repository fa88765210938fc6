#pragma once
// What OnCollisionBegin receives, seen from the receiving side: its own collider and body first,
// the other side second. The pointers are valid for the duration of the callback only; keep a
// Handle to anything needed later.

#include <array>
#include <glm/glm.hpp>

namespace Engine {

class Collider2D;
class RigidBody2D;
class SceneObject;

struct Collision2D {
    Collider2D* Collider = nullptr;  // the receiving side's collider
    Collider2D* OtherCollider = nullptr;
    RigidBody2D* Rigidbody = nullptr;  // nullptr for a collider with no body above it (static)
    RigidBody2D* OtherRigidbody = nullptr;
    std::array<glm::vec2, 2> Points{};  // world contact points; the first PointCount are valid
    int PointCount = 0;
    glm::vec2 Normal{0.0f};  // unit, pointing from Collider toward OtherCollider
    // The other body's velocity minus this body's when the contact began (a static side counts as
    // still): how fast the other side was coming at this one.
    glm::vec2 RelativeVelocity{0.0f};

    SceneObject& OtherObject() const;
};

}  // namespace Engine
