/*
 * Forwards motion calls and settings to a Box2D body when there is one, and keeps them when there
 * is none. While `_state->Body` is null, velocities, forces and sleep go into the Pending fields,
 * pose calls write the transform alone, and drag, mass and similar settings stay in members. Once
 * a body exists, two holders share the pose, and `SyncedChange` records the transform's change
 * count at which body and transform last agreed. Public angles are in degrees, while Box2D and the
 * stored state use radians. Motion setters ignore NaN and infinite input, keeping the earlier
 * value.
 */
#include "engine/physics/RigidBody2D.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/detail/B2Convert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;
using PhysicsDetail::ToB2;
using PhysicsDetail::ToGlm;

namespace {
bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

RigidBody2D::RigidBody2D() : _state(std::make_unique<PhysicsDetail::BodyState>()) {
    PhysicsWorld::Instance().PrepareRoom(*this);
}

RigidBody2D::~RigidBody2D() {
    // `Get` may yield null, in which case there is no body left to give back. This runs before the
    // members are destroyed, so the world can still read `_state`.
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->DestroyBody(*this);
        w->ReleaseRoom(*this);
    }
}

void RigidBody2D::OnEnabled() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    _state->Active = true;
    w.EnsureBody(*this);
    w.UpdateBodyEnabled(*this);
    w.Flush();
}

void RigidBody2D::OnDisabled() {
    _state->Active = false;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->UpdateBodyEnabled(*this);
}

void RigidBody2D::SetBodyType(EBodyType2D type) {
    if (_bodyType == type) return;
    _bodyType = type;
    if (b2Body* b = _state->Body) {
        b->SetType(ToB2(type));
        // Box2D recomputes the mass from the fixtures when the type changes, so the configured
        // mass has to be put back.
        PhysicsWorld::Instance().ApplyMass(*this);
    }
}

glm::vec2 RigidBody2D::Velocity() const {
    return _state->Body ? ToGlm(_state->Body->GetLinearVelocity()) : _state->PendingVelocity;
}

void RigidBody2D::SetVelocity(glm::vec2 velocity) {
    if (!Finite(velocity)) return;
    if (b2Body* b = _state->Body)
        b->SetLinearVelocity({velocity.x, velocity.y});
    else
        _state->PendingVelocity = velocity;
}

float RigidBody2D::AngularVelocity() const {
    return glm::degrees(_state->Body ? _state->Body->GetAngularVelocity() : _state->PendingAngular);
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    // Frozen rotation turns the request into zero. Otherwise 180 degrees per second is stored as
    // about 3.14 radians, which `AngularVelocity` converts back.
    const float w = _freezeRotation ? 0.0f : glm::radians(degreesPerSecond);
    if (b2Body* b = _state->Body)
        b->SetAngularVelocity(w);
    else
        _state->PendingAngular = w;
}

// Also true without a body, so a caller that gets false may use `Body` without a null check.
bool RigidBody2D::TransformAhead() const {
    // A pose written to the transform since the last step reaches the body only at the next one;
    // until then the transform, not the body, says where the body is.
    return !_state->Body || _state->Trans->ChangeCount() != _state->SyncedChange;
}

glm::vec2 RigidBody2D::Position() const {
    if (!TransformAhead()) return ToGlm(_state->Body->GetPosition());
    return glm::vec2(GetTransform().Position());
}

void RigidBody2D::SetPosition(glm::vec2 position) {
    if (!Finite(position)) return;
    Transform& t = _state->Body ? *_state->Trans : GetTransform();
    const uint32_t before = t.ChangeCount();
    // Decides which holder has the current pose. If code has turned the transform to 90 degrees
    // since the last sync, the counts differ, so the angle comes from the transform (about 1.571
    // radians) and the body takes that turn together with the new position.
    const bool synced = _state->Body && before == _state->SyncedChange;
    // Read before the write below hides a pending turn; through degrees, as Rotation() reads it.
    const float angle = glm::radians(synced ? glm::degrees(_state->Body->GetAngle()) : t.Angle());
    // Keeps z, which the 2D simulation has no value for.
    t.SetPosition({position, t.Position().z});
    if (b2Body* b = _state->Body) {
        if (!synced || b->GetPosition().x != position.x || b->GetPosition().y != position.y ||
            b->GetAngle() != angle)
            b->SetTransform({position.x, position.y}, angle);
        // Box2D's `SetTransform` does not wake a sleeping body, so a teleport does it here, even
        // one to the same place.
        b->SetAwake(true);
        // Marks this write as already taken by the body; otherwise `TransformAhead` would report
        // it as a pending change.
        _state->SyncedChange = t.ChangeCount();
        if (synced) {
            PhysicsWorld::KeepInStep(*this, before);
            if (_state->WrittenValid) _state->WrittenPosition = position;
        } else {
            // Position and angle may both have changed, so refreshing just one of the written
            // values would leave a mixed pose.
            _state->WrittenValid = false;
        }
    }
}

float RigidBody2D::Rotation() const {
    if (!TransformAhead()) return glm::degrees(_state->Body->GetAngle());
    return GetTransform().Angle();
}

void RigidBody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Transform& t = _state->Body ? *_state->Trans : GetTransform();
    const uint32_t before = t.ChangeCount();
    const bool synced = _state->Body && before == _state->SyncedChange;
    // Read before the write below hides a pending move.
    const glm::vec2 position = synced ? ToGlm(_state->Body->GetPosition()) : glm::vec2(t.Position());
    const float angle = glm::radians(degrees);
    t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    if (b2Body* b = _state->Body) {
        // Moving a body's shapes through the broad-phase is the costly part of a teleport: a turn
        // to the angle the body already has (in step with its transform) needs none of it.
        if (!synced || b->GetAngle() != angle) b->SetTransform({position.x, position.y}, angle);
        b->SetAwake(true);
        _state->SyncedChange = t.ChangeCount();
        if (synced) {
            PhysicsWorld::KeepInStep(*this, before);
            // Only the angle changed, so the written position still holds.
            if (_state->WrittenValid) _state->WrittenAngle = angle;
        } else {
            _state->WrittenValid = false;
        }
    }
}

void RigidBody2D::MovePosition(glm::vec2 position) {
    if (!Finite(position)) return;
    // With no body there is nothing to sweep, so the move becomes a direct transform write.
    if (!_state->Body) return SetPosition(position);
    _state->HasMovePosition = true;
    // A second call before the target is used replaces the first; targets do not add up.
    _state->MovePosition = position;
}

void RigidBody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (!_state->Body) return SetRotation(degrees);
    _state->HasMoveRotation = true;
    _state->MoveRotation = glm::radians(degrees);
}

void RigidBody2D::Sleep() {
    if (b2Body* b = _state->Body)
        b->SetAwake(false);
    else
        _state->PendingSleep = true;
}

void RigidBody2D::WakeUp() {
    if (b2Body* b = _state->Body)
        b->SetAwake(true);
    else
        _state->PendingSleep = false;
}

bool RigidBody2D::IsAwake() const {
    if (b2Body* b = _state->Body) return b->IsAwake();
    return !_state->PendingSleep;
}

// Unlike move targets, forces add up: without a body, (1, 0) followed by (2, 0) leaves (3, 0)
// pending. With a body, the `true` argument wakes it.
void RigidBody2D::AddForce(glm::vec2 force) {
    if (!Finite(force)) return;
    if (b2Body* b = _state->Body)
        b->ApplyForceToCenter({force.x, force.y}, true);
    else
        _state->PendingForce += force;
}

void RigidBody2D::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because `std::max` returns its first argument when
    // the comparison fails.
    _drag = std::max(0.0f, drag);
    if (b2Body* b = _state->Body) b->SetLinearDamping(_drag);
}

void RigidBody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.0f, drag);
    if (b2Body* b = _state->Body) b->SetAngularDamping(_angularDrag);
}

void RigidBody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (b2Body* b = _state->Body) b->SetGravityScale(scale);
}

void RigidBody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;
    _mass = mass;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->ApplyMass(*this);
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (b2Body* b = _state->Body) {
        b->SetFixedRotation(freeze);  // resets the mass data
        PhysicsWorld::Instance().ApplyMass(*this);
    }
}

void RigidBody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->UpdateBodyEnabled(*this);
}

}  // namespace Engine
