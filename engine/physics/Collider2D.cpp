/*
 * Ties a collider's lifetime and settings to the physics world. Construction prepares room in the
 * world, enabling adds the collider, disabling removes it, and destruction removes it and then
 * gives the room back. Setters for geometry or the trigger flag rebuild the shape, while friction
 * and bounciness only reapply the material.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;

Collider2D::Collider2D() : _state(std::make_unique<PhysicsDetail::ColliderState>()) {
    PhysicsWorld::Instance().PrepareRoom(*this);
}

Collider2D::~Collider2D() {
    // Get can return null, so teardown and setters do nothing to a world that is not there.
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->RemoveCollider(*this);
        w->ReleaseRoom(*this);
    }
}

void Collider2D::OnEnabled() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider2D::OnDisabled() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    if (_offset == offset) return;
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->ApplyMaterial(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    _bounciness = std::max(0.0f, bounciness);
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->ApplyMaterial(*this);
}

void Collider2D::ShapeChanged() {
    _state->ReportedBadShape = false;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RebuildCollider(*this);
}

Rect Collider2D::Bounds() const {
    static ColliderShape2D shape;  // main thread only; reused so bounds cost no allocation
    DescribeShape(shape);
    const glm::mat4& w = GetTransform().LocalToWorld();
    auto toWorld = [&](glm::vec2 p) { return glm::vec2(w * glm::vec4(p, 0.0f, 1.0f)); };
    if (shape.IsCircle) {
        // The lengths of the matrix's first two columns are the world scales of x and y, whatever
        // the rotation. Scales 2 and 3 with radius 0.5 give r = 1.5 and bounds 3 units wide.
        const float scale = std::max(std::hypot(w[0][0], w[0][1]), std::hypot(w[1][0], w[1][1]));
        const float r = std::abs(shape.Radius) * scale;
        const glm::vec2 c = toWorld(shape.Center);
        return {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
    }
    // Without points there is nothing to measure, so the result is a zero-sized rectangle at the
    // offset's world position.
    if (shape.Points.empty()) {
        const glm::vec2 c = toWorld(_offset);
        return {c.x, c.y, 0.0f, 0.0f};
    }
    // Starting from a real point matters: starting from zero would stretch the bounds to the world
    // origin.
    glm::vec2 lo = toWorld(shape.Points[0]);
    glm::vec2 hi = lo;
    for (const glm::vec2& p : shape.Points) {
        const glm::vec2 q = toWorld(p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RigidBody2D* Collider2D::AttachedRigidbody() const {
    // A registered collider answers from the stored body; otherwise the search climbs from its own
    // object and the nearest body wins.
    if (_state->Registered) return _state->Attached;
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetSceneObject().GetComponent<RigidBody2D>()) return rb;
    return nullptr;
}

int Collider2D::ShapeCount() const { return static_cast<int>(_state->Fixtures.size()); }

}  // namespace Engine
