#pragma once
// Internal to engine/physics: the Box2D world behind the components, and the per-step sync
// between transforms and bodies. Nothing outside engine/physics includes this header.
//
// Invariants:
// - A b2Fixture exists only while its collider lives; its user data points at the collider.
// - A collider has a slot in _colliders exactly while it is enabled and active; its shape is then on its
//   attached body's b2Body, or on a static b2Body of its own when no RigidBody2D is above it.
// - A body has a slot in _bodies from the creation of its b2Body until the component dies.
// - Box2D callbacks only append contact events; components hear about them after the step.

#include <box2d/box2d.h>

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/detail/ContactDispatcher.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::PhysicsDetail {

// The slots in the world's collider list of a body's colliders. Most bodies have one or two, kept
// in the body's state itself: a turn reads them on every step, and a list of their own on the heap
// was a cache miss of its own for every creature. More than two go to the heap, all together.
class ColliderSlotList {
public:
    static constexpr uint32_t kInline = 2;
    const uint32_t* begin() const { return _count <= kInline ? _inline.data() : _heap.data(); }
    const uint32_t* end() const { return begin() + _count; }
    uint32_t* begin() { return _count <= kInline ? _inline.data() : _heap.data(); }
    uint32_t* end() { return begin() + _count; }
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    void push_back(size_t slot);
    // Removes the first entry equal to `slot`, keeping the order of the rest.
    void erase(size_t slot);
    void clear() {
        _count = 0;
        _heap.clear();
    }

private:
    std::array<uint32_t, kInline> _inline {};
    uint32_t _count = 0;
    std::vector<uint32_t> _heap;  // every entry, while there are more than kInline
};

// A body's side of the simulation. What the sync before and after every step reads of every body
// comes first and fits in one cache line (the state is aligned to one); with thousands of bodies
// each further line is a further miss per body per step.
struct alignas(64) BodyState {
    b2Body* Body = nullptr;
    // The component's transform, set with Body: a body's calls reach it from here, one block
    // nearer than through the component's object.
    Transform* Trans = nullptr;
    uint32_t SyncedChange = 0;  // the transform's ChangeCount when body and transform last agreed
    // What the write-back last found or left on a parentless transform, valid while its ChangeCount
    // is still WrittenChange: the position it holds exactly, and a body angle the rotation was
    // already checked against. Spares reading the transform back (a matrix and an arc tangent) for
    // every body every step.
    uint32_t WrittenChange = 0;
    glm::vec2 WrittenPosition{0.0f};
    float WrittenAngle = 0.0f;  // radians
    bool WrittenValid = false;
    bool Active = false;  // between the component's OnEnabled and OnDisabled
    // MovePosition / MoveRotation targets for the next step (below), and the velocities they borrow.
    bool HasMovePosition = false;
    bool HasMoveRotation = false;
    bool RestoreLinear = false;
    bool RestoreAngular = false;
    // The colliders' slots in the world's collider list, in attach order: a turn or a teleport
    // keeps them in step without reaching each collider's own blocks.
    ColliderSlotList ColliderSlots;

    std::vector<Collider2D*> Colliders;  // attached, in attach order
    size_t ListIndex = 0;
    // Values set before the b2Body exists.
    glm::vec2 PendingVelocity{0.0f};
    float PendingAngular = 0.0f;  // radians per second
    glm::vec2 PendingForce{0.0f};
    bool PendingSleep = false;
    glm::vec2 MovePosition{0.0f};
    float MoveRotation = 0.0f;  // radians
    b2Vec2 SavedLinear{0.0f, 0.0f};
    float SavedAngular = 0.0f;
};

// The 2D linear part and translation of a collider's frame relative to its body's frame.
struct ShapeFrame {
    float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;  // x' = A x + C y + Tx, y' = B x + D y + Ty
    glm::vec2 Apply(glm::vec2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    bool Near(const ShapeFrame& o) const;
};

struct ColliderState {
    RigidBody2D* Attached = nullptr;  // cleared by the body when it dies
    b2Body* Body = nullptr;           // where the fixtures are: Attached's body or OwnStatic
    b2Body* OwnStatic = nullptr;
    std::vector<b2Fixture*> Fixtures;
    ShapeFrame Frame;  // the frame the fixtures were built with
    bool Registered = false;
    bool ReportedBadShape = false;  // the outline's error was logged; quiet until it changes
    bool FrameInvalid = false;      // built while its transform had no usable pose: rebuild when it has
    size_t ListIndex = 0;           // its slot in the world's collider list while registered
};

// What every step reads of a registered collider, kept in one contiguous list: with thousands of
// colliders, reaching each one's component, state and transform through their own blocks was most
// of the cost of the step's sync.
struct ColliderSlot {
    Collider2D* Collider = nullptr;
    const Transform* Trans = nullptr;  // the collider's own
    uint32_t SyncedChange = 0;         // the transform's ChangeCount when the shapes last matched it
    // Attached to a body and built with a usable frame: what moves its body's transform moves it
    // too, so the body's own writes keep it in step.
    bool FollowsBody = false;
};

// The same for a body: its component, its state and its transform, without the hops between them.
struct BodySlot {
    RigidBody2D* Body = nullptr;
    BodyState* State = nullptr;
    Transform* Trans = nullptr;
};

class PhysicsWorld final : public b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // nullptr once the world was torn down at exit; components then have nothing to clean up.
    static PhysicsWorld* Get();
    // Creates the world on first use.
    static PhysicsWorld& Instance();

    b2World& World() { return *_world; }
    PhysicsSettings& Settings() { return _settings; }
    void ApplySettings();  // gravity and refiltering after a settings change

    // Bodies.
    BodyState& StateOf(RigidBody2D& rb);
    void EnsureBody(RigidBody2D& rb);
    void DestroyBody(RigidBody2D& rb);
    void UpdateBodyEnabled(RigidBody2D& rb);
    void ApplyMass(RigidBody2D& rb);

    // Colliders.
    void AddCollider(Collider2D& c);     // on enable: register and build
    void RemoveCollider(Collider2D& c);  // on disable or death: destroy the shape
    void RebuildCollider(Collider2D& c);
    void ApplyMaterial(Collider2D& c);
    void QueueReattach(Collider2D& c);
    // Wakes the collider's body and every body near its shape: a shape that appears, grows or
    // changes layer must be seen by sleeping neighbours (Box2D skips contacts of sleeping pairs).
    void WakeAround(Collider2D& c);
    // Work that waits for a safe point: colliders whose body went away.
    void Flush();

    // One fixed step: push moved transforms, simulate, write poses back, deliver contacts.
    void Step(float dt);
    // At the end of a frame: the room of the steps to come for colliders made since the last step,
    // so that the first step of a level set up late in a frame grows nothing.
    void MakeRoomForNewColliders();
    // After the body itself moved its transform (a teleport or a turn) with body and transform
    // agreeing again: what was in step before the write (the write-back cache, the colliders
    // below) stays in step, as after a step's write-back. `changeBefore` is the transform's
    // ChangeCount just before the write.
    static void KeepInStep(RigidBody2D& rb, uint32_t changeBefore);

    int Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask, RaycastHit2D* buffer,
                int capacity);
    int OverlapCircle(glm::vec2 center, float radius, int layerMask, Collider2D** buffer, int capacity);
    bool Accepts(const Collider2D& c, int layerMask) const;

    // Room made when a component is made (a pooled creature is made at level load) rather than
    // when it first enters the simulation in play: its body's collider lists, its collider's
    // fixture list, and a slot in the world's lists for each living component.
    void PrepareRoom(RigidBody2D& rb);
    void PrepareRoom(Collider2D& c);
    void ReleaseRoom(const RigidBody2D& rb);
    void ReleaseRoom(const Collider2D& c);

    ColliderShape2D& ScratchShape() { return _scratchShape; }
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }

    // b2ContactFilter: the collision matrix. Each fixture's category bits hold its object's layer.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    void GrowPairBuffer();
    RigidBody2D* FindAttachTarget(const Collider2D& c) const;
    void AttachCollider(Collider2D& c);
    void DetachCollider(Collider2D& c, bool keepOwnStatic);
    void ReattachSubtree(Transform& root, RigidBody2D& rb);
    void PushTransforms(float dt);
    void MakePairRoom();
    // Box2D's pairing of moved and new shapes, on its own.
    void FindNewPairs();
    void WriteBack();
    // The simulated pose of an enabled, moving, awake body to its transform.
    static void WritePose(BodyState& s, Transform& t);
    void OnLayerChanged(SceneObject& object);
    ColliderSlot& SlotOf(const Collider2D& c) { return _colliders[c._state->ListIndex]; }
    // After the collider's attachment or shapes changed: whether the body's writes keep it in step.
    void RefreshFollows(Collider2D& c);
    // Takes `item` out of `list` (_bodies or _colliders) in constant time.
    template <class Slot, class T>
    static void SwapRemove(std::vector<Slot>& list, T& item);

    std::unique_ptr<b2World> _world;
    PhysicsSettings _settings;
    ContactDispatcher _contacts;
    ShapeBuilder _builder;
    bool _stepping = false;
    void SettleNewFixtures();
    static constexpr size_t kSettleAfter = 256;
    size_t _newFixtures = 0;     // made since the last step or settling
    bool _findNewPairs = false;  // a refilter may have made pairs that Box2D would only find a step late
    std::vector<BodySlot> _bodies;
    std::vector<ColliderSlot> _colliders;
    size_t _bodyComponents = 0;  // living RigidBody2D components, in the simulation or not
    size_t _colliderComponents = 0;
    size_t _pairRoomFor = 0;  // living colliders when MakePairRoom last ran
    std::vector<Handle<Collider2D>> _reattach;
    std::vector<Handle<Collider2D>> _reattachWork;
    std::vector<Transform*> _walk;
    ColliderShape2D _scratchShape;
    struct RayHit {
        b2Fixture* Fixture;
        glm::vec2 Point;
        glm::vec2 Normal;
        float Fraction;
    };
    std::vector<RayHit> _rayHits;
    std::vector<b2Fixture*> _overlapHits;
    int _layerListener = 0;
};

// Layer of the fixture as stored in its filter.
inline int FixtureLayer(const b2Fixture* f) { return f->GetFilterData().categoryBits; }
inline Collider2D* FixtureCollider(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace Engine::PhysicsDetail
