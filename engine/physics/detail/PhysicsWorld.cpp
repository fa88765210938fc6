#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/B2Convert.h"

namespace Engine::PhysicsDetail {

namespace {

// Constant-initialised, so it is torn down after every function-local static of the scene world:
// components destroyed at exit still find the simulation alive.
std::unique_ptr<PhysicsWorld> gOwner;
PhysicsWorld* gWorld = nullptr;

// False when the transform has no usable pose (a parent scaled to zero gives NaN); the body then
// stays where it was rather than carrying NaN into Box2D's broad-phase.
bool PoseOf(const Transform& t, b2Vec2& position, float& angle) {
    const glm::vec3 p = t.Position();
    const float a = glm::radians(t.Angle());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) return false;
    position.Set(p.x, p.y);
    angle = a;
    return true;
}

// Box2D keeps what a step finds (the proxies that moved, the pairs of overlapping boxes, the
// contacts) in buffers that double whenever a step finds more than any before. In play the first
// crowded moment of a level would grow them on the heap; they are grown once here instead, with as
// many overlapping bodies as make kWarmPairs pairs in one step, then the bodies go again. It runs
// before the world has its listener and filter, so none of ours sees these bodies.
constexpr int kWarmBodies = 128;  // 128 x 127 / 2 = 8,128 pairs, more than any shipped level makes
void GrowStepBuffers(b2World& world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    std::array<b2Body*, kWarmBodies> bodies{};
    for (b2Body*& body : bodies) {
        body = world.CreateBody(&def);
        body->CreateFixture(&circle, 1.0f);
    }
    world.Step(1.0f / 60.0f, 1, 1);
    for (b2Body* body : bodies) world.DestroyBody(body);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _settings(PhysicsSettings::Defaults()) {
    _world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    GrowStepBuffers(*_world);
    _world->SetContactListener(&_contacts);
    _world->SetContactFilter(this);
    _bodies.reserve(256);
    _colliders.reserve(256);
    _reattach.reserve(32);
    _reattachWork.reserve(32);
    _rayHits.reserve(64);
    _overlapHits.reserve(64);
    GrowPairBuffer();
    gWorld = this;
    // The scene world outlives nothing of ours at exit, so the listener is never removed; it
    // checks that the simulation is still there instead.
    _layerListener = World::AddLayerListener([](SceneObject& o) {
        if (gWorld) gWorld->OnLayerChanged(o);
    });
}

// The broad phase lists the proxy pairs of each step in a buffer that doubles when full and never
// shrinks. Grown once here, it has room for many more pairs than a step of play finds, so a step in
// which more creatures than ever before move at once asks the heap for nothing: overlapping
// fixtures of one body, moved together, list every pair of them (and make no contact).
void PhysicsWorld::GrowPairBuffer() {
    constexpr int kFixtures = 64;  // some 2,000 pairs
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* body = _world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    for (int i = 0; i < kFixtures; ++i) {
        b2FixtureDef fixture;
        fixture.shape = &circle;
        body->CreateFixture(&fixture);
    }
    _world->Step(0.0f, 1, 1);
    _world->DestroyBody(body);
}

PhysicsWorld::~PhysicsWorld() {
    // Only at exit, after every scene object is gone. The b2World frees all bodies and fixtures.
    gWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() { return gWorld; }

PhysicsWorld& PhysicsWorld::Instance() {
    if (!gWorld) gOwner = std::make_unique<PhysicsWorld>();
    return *gWorld;
}

void PhysicsWorld::ApplySettings() {
    _world->SetGravity(ToB2(_settings.Gravity));
    for (const ColliderSlot& c : _colliders)
        for (b2Fixture* f : c.Collider->_state->Fixtures) f->Refilter();
    for (const BodySlot& rb : _bodies)
        if (rb.State->Body) rb.State->Body->SetAwake(true);
    _findNewPairs = true;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    return _settings.Collide(FixtureLayer(fixtureA), FixtureLayer(fixtureB));
}

// ---- a body's collider slots ----

void ColliderSlotList::push_back(size_t slot) {
    const auto value = static_cast<uint32_t>(slot);
    if (_count < kInline) {
        _inline[_count++] = value;
        return;
    }
    if (_count == kInline) _heap.assign(_inline.begin(), _inline.end());
    _heap.push_back(value);
    ++_count;
}

void ColliderSlotList::erase(size_t slot) {
    uint32_t* first = begin();
    uint32_t* last = end();
    uint32_t* it = std::find(first, last, static_cast<uint32_t>(slot));
    if (it == last) return;
    std::copy(it + 1, last, it);
    --_count;
    if (_count > kInline) {
        _heap.pop_back();
    } else if (!_heap.empty()) {
        std::copy_n(_heap.begin(), _count, _inline.begin());
        _heap.clear();
    }
}

// ---- room ----

namespace {
// Most bodies carry one or two shapes, and a shape makes one fixture unless it is a split polygon.
constexpr size_t kCollidersPerBody = 2;
constexpr size_t kFixturesPerCollider = 1;

template <class T>
void ReserveFor(std::vector<T>& list, size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}
}  // namespace

void PhysicsWorld::PrepareRoom(RigidBody2D& rb) {
    rb._state->Colliders.reserve(kCollidersPerBody);
    ReserveFor(_bodies, ++_bodyComponents);
}

void PhysicsWorld::PrepareRoom(Collider2D& c) {
    c._state->Fixtures.reserve(kFixturesPerCollider);
    ReserveFor(_colliders, ++_colliderComponents);
}

void PhysicsWorld::ReleaseRoom(const RigidBody2D& /*rb*/) {
    if (_bodyComponents > 0) --_bodyComponents;
}

void PhysicsWorld::ReleaseRoom(const Collider2D& /*c*/) {
    if (_colliderComponents > 0) --_colliderComponents;
}

// ---- bodies ----

BodyState& PhysicsWorld::StateOf(RigidBody2D& rb) { return *rb._state; }

void PhysicsWorld::EnsureBody(RigidBody2D& rb) {
    BodyState& s = *rb._state;
    if (s.Body) return;
    const Transform& t = rb.GetTransform();
    b2BodyDef def;
    def.type = ToB2(rb._bodyType);
    PoseOf(t, def.position, def.angle);
    def.linearVelocity = ToB2(s.PendingVelocity);
    def.angularVelocity = rb._freezeRotation ? 0.0f : s.PendingAngular;
    def.linearDamping = rb._drag;
    def.angularDamping = rb._angularDrag;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    def.awake = !s.PendingSleep;
    def.enabled = s.Active && rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    s.Body = _world->CreateBody(&def);
    s.Trans = &rb.GetTransform();
    if (s.PendingForce != glm::vec2(0.0f)) s.Body->ApplyForceToCenter(ToB2(s.PendingForce), true);
    s.PendingForce = glm::vec2(0.0f);
    s.SyncedChange = t.ChangeCount();
    s.ListIndex = _bodies.size();
    _bodies.push_back({&rb, &s, &rb.GetTransform()});
    ApplyMass(rb);
    ReattachSubtree(rb.GetTransform(), rb);
}

void PhysicsWorld::ReattachSubtree(Transform& root, RigidBody2D& rb) {
    // Colliders below a new body that sit on static bodies or on a body further up move onto it.
    _walk.clear();
    _walk.push_back(&root);
    while (!_walk.empty()) {
        Transform* t = _walk.back();
        _walk.pop_back();
        SceneObject& o = t->GetSceneObject();
        bool ownBody = false;
        for (const auto& comp : o.Components()) {
            auto* other = dynamic_cast<RigidBody2D*>(comp.get());
            if (other && other != &rb) ownBody = true;
        }
        if (ownBody) continue;  // that subtree belongs to the nearer body
        for (const auto& comp : o.Components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get());
                c && c->_state->Registered && c->_state->Attached != &rb)
                QueueReattach(*c);
        for (Transform* child : t->Children()) _walk.push_back(child);
    }
}

// Takes `item` out of `list` in constant time: the last entry moves into its slot and its
// ListIndex follows. Nothing happens when the item's ListIndex does not point at it.
template <class Slot, class T>
void PhysicsWorld::SwapRemove(std::vector<Slot>& list, T& item) {
    auto of = [](const Slot& slot) -> T* {
        if constexpr (std::is_same_v<Slot, BodySlot>)
            return slot.Body;
        else
            return slot.Collider;
    };
    const size_t i = item._state->ListIndex;
    if (i >= list.size() || of(list[i]) != &item) return;
    const size_t last = list.size() - 1;
    list[i] = list.back();
    of(list[i])->_state->ListIndex = i;
    list.pop_back();
    if constexpr (std::is_same_v<Slot, ColliderSlot>) {
        // The collider that moved into the freed slot tells its body where it went.
        if (i == last) return;
        if (RigidBody2D* rb = list[i].Collider->_state->Attached)
            for (uint32_t& k : rb->_state->ColliderSlots)
                if (k == last) k = static_cast<uint32_t>(i);
    }
}

// Pairs the shapes the broad-phase holds as moved or new with those they now overlap, making their
// contacts (none begins touching here), as a step does first when fixtures were added and again
// after its solve. The world gives no call of its own that does only this, and hands out its
// contact manager read-only; the manager is a plain member of the world we own, not a constant
// object, so writing through it is sound.
void PhysicsWorld::FindNewPairs() {
    const_cast<b2ContactManager&>(_world->GetContactManager()).FindNewContacts();
}

// Box2D keeps every fixture made since its last step in a list that each destroyed fixture is looked
// for in: clearing a scene of 100,000 fresh fixtures would cost their count squared. Pairing them
// (what the next step does first) empties the list; it makes no contact begin.
void PhysicsWorld::SettleNewFixtures() {
    if (_newFixtures < kSettleAfter) return;
    _newFixtures = 0;
    FindNewPairs();
}

void PhysicsWorld::DestroyBody(RigidBody2D& rb) {
    BodyState& s = *rb._state;
    if (!s.Body) return;
    SettleNewFixtures();
    for (Collider2D* c : s.Colliders) {
        // b2World::DestroyBody takes the fixtures with it (reporting touching contacts as ended).
        ColliderState& cs = *c->_state;
        cs.Fixtures.clear();
        cs.Attached = nullptr;
        cs.Body = nullptr;
        if (cs.Registered) SlotOf(*c).FollowsBody = false;
        QueueReattach(*c);
    }
    s.Colliders.clear();
    s.ColliderSlots.clear();
    _world->DestroyBody(s.Body);
    s.Body = nullptr;
    SwapRemove(_bodies, rb);
}

void PhysicsWorld::UpdateBodyEnabled(RigidBody2D& rb) {
    BodyState& s = *rb._state;
    if (!s.Body) return;
    const bool want = s.Active && rb._simulated;
    if (want == s.Body->IsEnabled()) return;
    if (want) {
        // Back where the transform is now; it may have moved while the body was away.
        b2Vec2 p;
        float a = 0.0f;
        if (PoseOf(rb.GetTransform(), p, a)) s.Body->SetTransform(p, a);
        s.SyncedChange = rb.GetTransform().ChangeCount();
        s.Body->SetEnabled(true);
        s.Body->SetAwake(true);
    } else {
        s.Body->SetEnabled(false);
    }
}

void PhysicsWorld::ApplyMass(RigidBody2D& rb) {
    b2Body* b = rb._state->Body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Shapes decide how the mass is spread; the component decides how much there is.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float mass = std::max(rb._mass, 1.0e-4f);
    if (md.mass > 0.0f) {
        md.I *= mass / md.mass;
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * 0.125f;  // a disc of radius 0.5
    }
    b->SetMassData(&md);
}

// ---- colliders ----

RigidBody2D* PhysicsWorld::FindAttachTarget(const Collider2D& c) const {
    for (Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (const auto& comp : t->GetSceneObject().Components())
            if (auto* rb = dynamic_cast<RigidBody2D*>(comp.get())) return rb;
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    ColliderState& s = *c._state;
    if (!s.Registered) {
        s.Registered = true;
        s.ListIndex = _colliders.size();
        _colliders.push_back({&c, &c.GetTransform(), 0, false});
    }
    AttachCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ColliderState& s = *c._state;
    DetachCollider(c, false);
    if (!s.Registered) return;
    s.Registered = false;
    SwapRemove(_colliders, c);
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
    ColliderState& s = *c._state;
    RigidBody2D* target = FindAttachTarget(c);
    DetachCollider(c, target == nullptr);
    if (target) {
        s.Attached = target;  // first, so the new body's subtree walk sees this one settled
        EnsureBody(*target);
        BodyState& bs = *target->_state;
        bs.Colliders.push_back(&c);
        bs.ColliderSlots.push_back(s.ListIndex);
        s.Body = bs.Body;
    } else {
        b2Vec2 p(0.0f, 0.0f);
        float a = 0.0f;
        PoseOf(c.GetTransform(), p, a);
        if (!s.OwnStatic) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = p;
            def.angle = a;
            s.OwnStatic = _world->CreateBody(&def);
        } else {
            s.OwnStatic->SetTransform(p, a);
        }
        s.Body = s.OwnStatic;
    }
    _builder.Build(c);
    _newFixtures += s.Fixtures.size();
    SlotOf(c).SyncedChange = c.GetTransform().ChangeCount();
    RefreshFollows(c);
    if (target) ApplyMass(*target);
    WakeAround(c);
}

void PhysicsWorld::RefreshFollows(Collider2D& c) {
    const ColliderState& s = *c._state;
    if (s.Registered) SlotOf(c).FollowsBody = s.Attached != nullptr && !s.FrameInvalid;
}

void PhysicsWorld::DetachCollider(Collider2D& c, bool keepOwnStatic) {
    ColliderState& s = *c._state;
    SettleNewFixtures();
    ShapeBuilder::Destroy(c);
    if (RigidBody2D* rb = s.Attached) {
        std::erase(rb->_state->Colliders, &c);
        rb->_state->ColliderSlots.erase(s.ListIndex);
        s.Attached = nullptr;
        RefreshFollows(c);
        ApplyMass(*rb);
    }
    s.Body = nullptr;
    if (!keepOwnStatic && s.OwnStatic) {
        _world->DestroyBody(s.OwnStatic);
        s.OwnStatic = nullptr;
    }
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
    ColliderState& s = *c._state;
    if (!s.Registered) return;
    SettleNewFixtures();
    ShapeBuilder::Destroy(c);
    _builder.Build(c);
    _newFixtures += s.Fixtures.size();
    RefreshFollows(c);
    if (s.Attached) ApplyMass(*s.Attached);
    WakeAround(c);
}

void PhysicsWorld::WakeAround(Collider2D& c) {
    ColliderState& s = *c._state;
    if (s.Body) s.Body->SetAwake(true);
    struct Callback final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } cb;
    for (b2Fixture* f : s.Fixtures) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        _world->QueryAABB(&cb, box);
    }
}

void PhysicsWorld::ApplyMaterial(Collider2D& c) {
    for (b2Fixture* f : c._state->Fixtures) {
        f->SetFriction(c._friction);
        f->SetRestitution(c._bounciness);
    }
}

void PhysicsWorld::QueueReattach(Collider2D& c) { _reattach.emplace_back(&c); }

void PhysicsWorld::Flush() {
    while (!_reattach.empty()) {
        _reattachWork.clear();
        _reattachWork.swap(_reattach);
        for (const Handle<Collider2D>& h : _reattachWork) {
            Collider2D* c = h.Get();
            if (!c || !c->_state->Registered) continue;
            // Its body went away (no shape now), or a nearer body appeared above it.
            if (!c->_state->Body || FindAttachTarget(*c) != c->_state->Attached) AttachCollider(*c);
        }
    }
}

void PhysicsWorld::OnLayerChanged(SceneObject& object) {
    const auto layer = static_cast<uint16>(object.Layer());
    for (const auto& comp : object.Components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        if (!c || !c->_state->Registered) continue;
        for (b2Fixture* f : c->_state->Fixtures) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = layer;
            f->SetFilterData(filter);  // refilters the fixture's contacts at the next step
        }
        WakeAround(*c);
        _findNewPairs = true;
    }
}

// ---- the step ----

void PhysicsWorld::PushTransforms(float dt) {
    for (const BodySlot& slot : _bodies) {
        BodyState& s = *slot.State;
        b2Body* b = s.Body;
        const Transform& t = *slot.Trans;
        if (t.ChangeCount() != s.SyncedChange) {
            b2Vec2 p;
            float a = 0.0f;
            if (PoseOf(t, p, a)) {
                b->SetTransform(p, a);
                b->SetAwake(true);
            }
            s.SyncedChange = t.ChangeCount();
        }
        if (s.HasMovePosition) {
            s.HasMovePosition = false;
            if (b->GetType() != b2_staticBody && b->IsEnabled()) {
                s.SavedLinear = b->GetLinearVelocity();
                s.RestoreLinear = true;
                const b2Vec2 d = ToB2(s.MovePosition) - b->GetPosition();
                b->SetLinearVelocity({d.x / dt, d.y / dt});
                b->SetAwake(true);
            }
        }
        if (s.HasMoveRotation) {
            s.HasMoveRotation = false;
            if (b->GetType() != b2_staticBody && b->IsEnabled()) {
                s.SavedAngular = b->GetAngularVelocity();
                s.RestoreAngular = true;
                b->SetAngularVelocity((s.MoveRotation - b->GetAngle()) / dt);
                b->SetAwake(true);
            }
        }
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const Transform& t = *_colliders[i].Trans;
        if (t.ChangeCount() == _colliders[i].SyncedChange) continue;
        _colliders[i].SyncedChange = t.ChangeCount();
        Collider2D& c = *_colliders[i].Collider;
        ColliderState& s = *c._state;
        if (FindAttachTarget(c) != s.Attached || !s.Body) {
            AttachCollider(c);  // re-parented under another body, or out from under one
            continue;
        }
        if (!s.Attached && s.OwnStatic) {
            b2Vec2 p;
            float a = 0.0f;
            if (PoseOf(t, p, a)) s.OwnStatic->SetTransform(p, a);
            WakeAround(c);
        }
        if (!ShapeBuilder::FrameOf(c).Near(s.Frame)) RebuildCollider(c);
    }
}

void PhysicsWorld::KeepInStep(RigidBody2D& rb, uint32_t changeBefore) {
    BodyState& s = *rb._state;
    const uint32_t now = (s.Trans ? *s.Trans : rb.GetTransform()).ChangeCount();
    if (s.WrittenValid && s.WrittenChange == changeBefore)
        s.WrittenChange = now;
    else
        s.WrittenValid = false;
    // One write marks its transform and every one below it changed exactly once.
    PhysicsWorld* world = Get();
    if (!world) return;
    for (const size_t index : s.ColliderSlots) {
        ColliderSlot& slot = world->_colliders[index];
        const uint32_t count = slot.Trans->ChangeCount();
        if (slot.FollowsBody && slot.SyncedChange + 1 == count) slot.SyncedChange = count;
    }
}

void PhysicsWorld::WriteBack() {
    // One pass: each body's pose goes to its transform, and body and colliders are marked in step
    // with it while its blocks are at hand. A body whose transform has a parent may still be moved
    // by the write of a body above it later in the pass; those are marked once every body wrote.
    bool nested = false;
    for (const BodySlot& slot : _bodies) {
        BodyState& s = *slot.State;
        b2Body* b = s.Body;
        if (s.RestoreLinear) {
            b->SetLinearVelocity(s.SavedLinear);
            s.RestoreLinear = false;
        }
        if (s.RestoreAngular) {
            b->SetAngularVelocity(s.SavedAngular);
            s.RestoreAngular = false;
        }
        Transform& t = *slot.Trans;
        if (b->IsEnabled() && b->GetType() != b2_staticBody && b->IsAwake()) WritePose(s, t);
        if (t.Parent()) {
            nested = true;
            continue;
        }
        s.SyncedChange = t.ChangeCount();
        for (const uint32_t index : s.ColliderSlots) {
            ColliderSlot& c = _colliders[index];
            if (c.FollowsBody) c.SyncedChange = c.Trans->ChangeCount();
        }
    }
    if (!nested) return;
    for (const BodySlot& slot : _bodies) slot.State->SyncedChange = slot.Trans->ChangeCount();
    for (ColliderSlot& c : _colliders)
        if (c.FollowsBody) c.SyncedChange = c.Trans->ChangeCount();
}

void PhysicsWorld::WritePose(BodyState& s, Transform& t) {
    const b2Body* b = s.Body;
    const b2Vec2 p = b->GetPosition();
    const float a = b->GetAngle();
    // Untouched since the last write-back of a parentless transform: it still holds exactly
    // what was left there, so only what the step changed needs a look.
    const bool known = s.WrittenValid && s.WrittenChange == t.ChangeCount();
    if (!known || s.WrittenPosition.x != p.x || s.WrittenPosition.y != p.y) {
        const glm::vec3 wp = known ? glm::vec3(s.WrittenPosition, t.LocalPosition().z) : t.Position();
        // A NaN left by an unsolvable parent is overwritten too, depth included, once it can be.
        if (wp.x != p.x || wp.y != p.y) t.SetPosition({p.x, p.y, std::isfinite(wp.z) ? wp.z : 0.0f});
    }
    if (!known || s.WrittenAngle != a) {
        const float d = std::remainder(a - glm::radians(t.Angle()), 2.0f * glm::pi<float>());
        if (std::abs(d) > 1.0e-6f) t.SetRotation(glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    // Without a parent the transform's local values are its world ones, read back exactly.
    s.WrittenValid = t.Parent() == nullptr;
    if (s.WrittenValid) {
        s.WrittenChange = t.ChangeCount();
        s.WrittenPosition = glm::vec2(t.LocalPosition());
        s.WrittenAngle = a;
    }
}

// Box2D gathers the pairs each step's broad-phase finds in a list that doubles whenever a step
// finds more than any before, which can happen in play. Right after a step every overlapping pair
// that may collide has its contact, so touching every shape now makes Box2D find only pairs it
// has and change nothing of the simulation (refiltered contacts get the same answer): it grows
// that list, and the list of moved shapes, to several times what the shapes there are could ask
// for, now, on the step after colliders were made (content loading), rather than in play.
void PhysicsWorld::MakePairRoom() {
    constexpr int kTouches = 4;
    _pairRoomFor = _colliderComponents;
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < kTouches; ++i) f->Refilter();
    FindNewPairs();
}

// Colliders made after a frame's last step (a level set up once the frame's steps ran) would get
// their room in the next frame's step, which is already play. Their room is made here instead, at
// the end of the frame that made them. The new shapes' pairs are found first, as the next step
// would before anything else, so that every pair that may collide has its contact and the touches
// find nothing new.
void PhysicsWorld::MakeRoomForNewColliders() {
    if (_stepping || _colliderComponents <= _pairRoomFor) return;
    Flush();
    FindNewPairs();
    MakePairRoom();
}

void PhysicsWorld::Step(float dt) {
    GOBBLE_ASSERT(!_stepping, "Physics2D: a step was asked for from inside a contact callback");
    if (_stepping) {
        Log::Error("Physics2D: a step was asked for from inside a contact callback; ignored");
        return;
    }
    if (!(dt > 0.0f)) return;
    _stepping = true;
    Flush();
    PushTransforms(dt);
    if (_findNewPairs) {
        // Box2D looks for pairs made by a refilter only after its next solve, a step too late for
        // "a layer change counts from the next step". Finding them now is what Step itself does
        // after adding fixtures.
        _findNewPairs = false;
        FindNewPairs();
    }
    _world->Step(dt, _settings.VelocityIterations, _settings.PositionIterations);
    _newFixtures = 0;
    if (_colliderComponents > _pairRoomFor) MakePairRoom();
    WriteBack();
    _contacts.Process();
    Flush();
    _stepping = false;
}

// ---- queries ----

bool PhysicsWorld::Accepts(const Collider2D& c, int layerMask) const {
    if (c.IsDestroyed()) return false;
    if (c.IsTrigger() && !_settings.QueriesHitTriggers) return false;
    const int layer = c.GetSceneObject().Layer();
    return layer >= 0 && layer < Layers::Count && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

int PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                          RaycastHit2D* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const float len = glm::length(direction);
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(len) || len < 1.0e-8f)
        return 0;
    if (std::isnan(distance) || distance <= 0.0f) return 0;
    distance = std::min(distance, Physics2D::MaxDistance);
    Flush();
    const glm::vec2 dir = direction / len;
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * distance);

    struct Callback final : b2RayCastCallback {
        PhysicsWorld* Self;
        int Mask;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = FixtureCollider(f);
            if (!c || !Self->Accepts(*c, Mask)) return -1.0f;  // skip it, keep going
            Self->_rayHits.push_back({f, {point.x, point.y}, {normal.x, normal.y}, fraction});
            return 1.0f;  // every hit, not only the nearest
        }
    } cb;
    cb.Self = this;
    cb.Mask = layerMask;
    _rayHits.clear();
    _world->RayCast(&cb, p1, p2);
    std::sort(_rayHits.begin(), _rayHits.end(),
              [](const RayHit& a, const RayHit& b) { return a.Fraction < b.Fraction; });

    int n = 0;
    for (const RayHit& h : _rayHits) {
        Collider2D* c = FixtureCollider(h.Fixture);
        bool seen = false;  // one hit per collider: a split polygon reports only its nearest piece
        for (int k = 0; k < n && !seen; ++k) seen = buffer[k].Collider == c;
        if (seen) continue;
        RaycastHit2D& out = buffer[n++];
        out.Collider = c;
        out.Rigidbody = c->AttachedRigidbody();
        out.Fraction = h.Fraction;
        out.Distance = h.Fraction * distance;
        out.Point = h.Point;
        out.Normal = h.Normal;
        if (n == capacity) break;
    }
    return n;
}

int PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, int layerMask, Collider2D** buffer,
                                int capacity) {
    if (!buffer || capacity <= 0) return 0;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || radius < 0.0f)
        return 0;
    Flush();
    struct Callback final : b2QueryCallback {
        std::vector<b2Fixture*>* Hits;
        bool ReportFixture(b2Fixture* f) override {
            Hits->push_back(f);
            return true;
        }
    } cb;
    cb.Hits = &_overlapHits;
    _overlapHits.clear();
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    _world->QueryAABB(&cb, box);

    b2CircleShape disc;
    disc.m_radius = radius;
    b2Transform at;
    at.Set(ToB2(center), 0.0f);
    int n = 0;
    for (b2Fixture* f : _overlapHits) {
        Collider2D* c = FixtureCollider(f);
        if (!c || !Accepts(*c, layerMask)) continue;
        bool seen = false;
        for (int k = 0; k < n && !seen; ++k) seen = buffer[k] == c;
        if (seen) continue;
        if (!b2TestOverlap(&disc, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) continue;
        buffer[n++] = c;
        if (n == capacity) break;
    }
    return n;
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

// Here rather than beside the other Physics2D statics: it walks Box2D's own contact list.
int Physics2D::TouchingContactCount() {
    int n = 0;
    for (const b2Contact* c = PhysicsDetail::PhysicsWorld::Instance().World().GetContactList(); c;
         c = c->GetNext())
        n += c->IsTouching() ? 1 : 0;
    return n;
}

}  // namespace Engine
