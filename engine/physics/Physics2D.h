#pragma once
// The 2D physics entry points: installing the simulation into the frame loop, the layer settings,
// and queries. Each fixed step runs, in order: bodies take transforms that code moved, the
// simulation advances, bodies write their poses back to their transforms, then contact callbacks
// (trigger and collision begins, then trigger stays) go to the components of both objects. A
// trigger pair hears OnTriggerBegin on the step it starts touching and OnTriggerStay on every
// later step while it still touches; a pair stays one contact while its shapes are rebuilt.
// Box2D makes contacts only where at least one side is a dynamic body: a kinematic or static
// trigger notices dynamic bodies, not other kinematic or static colliders.
//
// Queries (Raycast, OverlapCircle) see bodies where the last step or a body call left them; a
// transform moved by code reaches the simulation at the next step. Ray casts and overlaps skip
// triggers unless QueriesHitTriggers is set, and a ray that starts inside a collider does not
// report that collider.

#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string_view>

namespace Engine {

class Collider2D;
class RigidBody2D;
struct PhysicsSettings;

struct RaycastHit2D {
    Collider2D* Collider = nullptr;
    RigidBody2D* Rigidbody = nullptr;  // the collider's body; nullptr for a static collider
    float Distance = 0.0f;             // from the ray's origin to Point
    glm::vec2 Point{0.0f};
    glm::vec2 Normal{0.0f};  // the surface normal at Point
    float Fraction = 0.0f;   // Distance / the ray's length
    explicit operator bool() const { return Collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    // A ray length that stands for "no limit".
    static constexpr float MaxDistance = 1.0e5f;

    // Creates the world (loading "Settings/physics") and adds the step to the frame loop. Idempotent.
    static void Install();
    // Registers the physics components and enums with the type registry.
    static void RegisterTypes();
    // Reads the layer names, the collision matrix and world options (format in PhysicsSettings.h).
    // A missing file leaves the defaults (one "Default" layer, every pair colliding) and returns
    // false; a malformed one logs each problem, keeps what is valid, and returns false.
    static bool LoadSettings(std::string_view resourcePath);
    // Defaults again: every pair of layers collides, no gravity, rays skip triggers.
    static void ResetSettings();
    static const PhysicsSettings& Settings();

    static bool GetLayerCollision(int layerA, int layerB);
    // Changes one pair of the matrix; takes effect at the next step.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static glm::vec2 Gravity();
    static void SetGravity(glm::vec2 gravity);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);

    // Casts a ray and writes up to `capacity` hits into `buffer`, nearest first, one per collider;
    // returns how many were written. Colliders whose object's layer is not in `layerMask` are ignored.
    static int Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                       RaycastHit2D* buffer, int capacity);
    // Writes up to `capacity` colliders overlapping the disc into `buffer`; returns how many.
    static int OverlapCircle(glm::vec2 center, float radius, int layerMask, Collider2D** buffer,
                             int capacity);

    // One fixed step of `dt` seconds, as the frame loop runs it (tests and benchmarks).
    static void Simulate(float dt);
    // Bodies and colliders currently known to the world.
    static int BodyCount();
    static int ColliderCount();
    // Ray casts asked for since the program started (benchmarks report the query load).
    static uint64_t RaycastCount();
    // Pairs of shapes touching after the last step (benchmarks report the contact load).
    static int TouchingContactCount();
};

}  // namespace Engine
