#pragma once
// A 2D rigid body. The body takes its pose from the object's transform when it is created and
// whenever code moves the transform; after each step the simulated pose is written back to the
// transform. Colliders at or below the object (down to the next body) are its shapes.
// An inactive object's body, a disabled body and a body that is not `Simulated` leave the
// simulation with their colliders, and come back where the transform is then.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyState;
class PhysicsWorld;
}  // namespace PhysicsDetail

// Dynamic: moved by velocity, forces and contacts. Kinematic: moved by velocity only, pushes
// dynamic bodies, is never pushed. Static: never moves.
enum class EBodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public Component {
public:
    RigidBody2D();
    ~RigidBody2D() override;

    EBodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(EBodyType2D type);
    bool IsKinematic() const { return _bodyType == EBodyType2D::Kinematic; }

    // World units per second.
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's world position; setting it moves body and transform at once (a teleport).
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 position);
    // Degrees, counter-clockwise positive. Not wrapped: a body that turned twice reads 720.
    float Rotation() const;
    void SetRotation(float degrees);
    // Moves the body to the target during the next step (sweeping through what lies between,
    // unlike SetPosition); its own velocity is kept.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

    // A sleeping body is left out of the simulation (velocity cleared) until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    // A continuous force (mass × units / s²) acting through the centre of mass during the next step.
    void AddForce(glm::vec2 force);

    // Linear and angular damping: a share of the velocity lost per second.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // The world's gravity applies scaled by this; 0 (no gravity) by default.
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Total mass; the colliders' shapes only decide how it is spread. Must be above zero.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    // The transform holds a pose written by code that the body has not taken yet.
    bool TransformAhead() const;
    friend class PhysicsDetail::PhysicsWorld;
    std::unique_ptr<PhysicsDetail::BodyState> _state;
    EBodyType2D _bodyType = EBodyType2D::Dynamic;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _gravityScale = 0.0f;
    float _mass = 1.0f;
    bool _freezeRotation = false;
    bool _simulated = true;
};

}  // namespace Engine
