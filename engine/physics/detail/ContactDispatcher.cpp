/*
 * Turns Box2D contact callbacks into component callbacks in two phases. During the step, Record
 * copies what a callback needs into an event, with the two colliders in a fixed order. Process
 * then takes the whole batch, first updating the touch counts of the sorted pair list, then
 * delivering begins, then trigger stays, and last dropping pairs that have ended. Listeners run
 * arbitrary code, so colliders and objects are held by handle and checked again before use.
 */
#include "engine/physics/detail/ContactDispatcher.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine::PhysicsDetail {

ColliderId IdOf(const Collider2D& c) {
    // The slot fills the high 32 bits and the generation the low ones, so slot 3 with generation 2
    // gives 0x0000000300000002 and ids sort by slot first.
    return (static_cast<uint64_t>(c.SlotIndex()) << 32) | static_cast<uint64_t>(c.SlotGeneration());
}

namespace {

// Still there, not marked for destruction, enabled and on an active object.
bool Live(const Collider2D* c) { return c && !c->IsDestroyed() && c->IsActiveAndEnabled(); }

// Orders by IdA, then IdB: (1, 5) comes before (2, 3). Both binary searches and the insertion into
// _pairs depend on this same order.
bool PairLess(const ContactPair& p, ColliderId a, ColliderId b) {
    return p.IdA < a || (p.IdA == a && p.IdB < b);
}

// Calls fn(component, self, other) for each active and enabled component of `object`, re-checking
// before every call that the object and both colliders are still there: a callback may destroy any
// of them, or add components to the object.
template <class Fn>
void ForEachListener(SceneObject& object, const Handle<Collider2D>& self, const Handle<Collider2D>& other,
                     Fn&& fn) {
    const Handle<SceneObject> owner(&object);
    for (size_t i = 0;; ++i) {
        SceneObject* o = owner.Get();
        Collider2D* s = self.Get();
        Collider2D* t = other.Get();
        if (!o || o->IsDestroyed() || !Live(s) || !Live(t)) return;
        // The list and its size are read again on each pass because a callback that adds a
        // component may reallocate it; one appended at the end is still reached in this loop.
        const auto& components = o->Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!c->IsDestroyed() && c->IsActiveAndEnabled()) fn(*c, *s, *t);
    }
}

// The collider's object, then its body's object when that is a different one.
template <class Fn>
void ForEachSide(const Handle<Collider2D>& self, const Handle<Collider2D>& other, Fn&& fn) {
    Collider2D* s = self.Get();
    if (!Live(s)) return;
    RigidBody2D* rb = s->AttachedRigidbody();
    // Taken before the first round of callbacks, which may destroy the collider or its body. The
    // handle stays empty when both share an object, so its components are not called twice.
    const Handle<SceneObject> bodyObject(
        rb && &rb->GetSceneObject() != &s->GetSceneObject() ? &rb->GetSceneObject() : nullptr);
    ForEachListener(s->GetSceneObject(), self, other, fn);
    if (SceneObject* b = bodyObject.Get()) ForEachListener(*b, self, other, fn);
}

}  // namespace

ContactDispatcher::ContactDispatcher() {
    _events.reserve(256);
    _processing.reserve(256);
    _pairs.reserve(256);
}

void ContactDispatcher::BeginContact(b2Contact* contact) { Record(contact, true); }
void ContactDispatcher::EndContact(b2Contact* contact) { Record(contact, false); }

void ContactDispatcher::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = FixtureCollider(fa);
    Collider2D* cb = FixtureCollider(fb);
    // Two fixtures of one collider, such as the pieces of a split polygon, are not a contact
    // between colliders.
    if (!ca || !cb || ca == cb) return;
    ContactEvent& e = _events.emplace_back();
    e.Begin = begin;
    e.Trigger = fa->IsSensor() || fb->IsSensor();
    // Box2D's contact is only good during the callback, so points, normal and velocities are
    // copied now, before this contact is resolved. Ends and triggers carry none of this.
    if (begin && !e.Trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.PointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
        for (int i = 0; i < e.PointCount; ++i)
            e.Points[static_cast<size_t>(i)] = {wm.points[i].x, wm.points[i].y};
        e.Normal = {wm.normal.x, wm.normal.y};
        const b2Vec2 va = fa->GetBody()->GetLinearVelocity();
        const b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
        e.VelocityA = {va.x, va.y};
        e.VelocityB = {vb.x, vb.y};
    }
    ColliderId ia = IdOf(*ca);
    ColliderId ib = IdOf(*cb);
    // The same two colliders must map to one pair whichever fixture Box2D lists first. With ids 9
    // and 4 the sides swap, so a normal of (1, 0) becomes (-1, 0) and still points from A toward
    // B.
    if (ib < ia) {
        std::swap(ia, ib);
        std::swap(ca, cb);
        e.Normal = -e.Normal;
        std::swap(e.VelocityA, e.VelocityB);
    }
    e.IdA = ia;
    e.IdB = ib;
    e.A = ca;
    e.B = cb;
}

ContactPair* ContactDispatcher::FindOrAdd(const ContactEvent& e) {
    // The search result doubles as the insertion point that keeps _pairs sorted. The returned
    // pointer holds only until the next insertion, so Process looks it up afresh for each event.
    auto it = std::lower_bound(
        _pairs.begin(), _pairs.end(), e,
        [](const ContactPair& p, const ContactEvent& k) { return PairLess(p, k.IdA, k.IdB); });
    if (it != _pairs.end() && it->IdA == e.IdA && it->IdB == e.IdB) return &*it;
    if (!e.Begin) return nullptr;  // the end of a contact nobody saw begin
    ContactPair p;
    p.IdA = e.IdA;
    p.IdB = e.IdB;
    p.A = e.A;
    p.B = e.B;
    p.IsNew = true;
    return &*_pairs.insert(it, p);
}

void ContactDispatcher::Process() {
    _processing.clear();
    _processing.swap(_events);  // callbacks below may record new events; they wait for the next batch

    // The whole batch is counted before anything is delivered. A known pair at count 1 that gets
    // an end and a begin goes to 0 and back to 1, and stays the same contact.
    for (size_t i = 0; i < _processing.size(); ++i) {
        const ContactEvent& e = _processing[i];
        ContactPair* p = FindOrAdd(e);
        if (!p) continue;
        if (e.Begin) {
            ++p->Count;
            p->Trigger = e.Trigger;
            // The first begin supplies the contact data: if a new pair has begins at events 0 and
            // 3, its count is 2 but only event 0 is delivered.
            if (p->IsNew && p->EventIndex < 0) p->EventIndex = static_cast<int>(i);
        } else if (p->Count > 0) {
            --p->Count;
        }
    }

    // Begins, in the order the simulation found them. Deliveries never change _pairs.
    for (size_t i = 0; i < _processing.size(); ++i) {
        const ContactEvent& e = _processing[i];
        if (!e.Begin) continue;
        auto it = std::lower_bound(
            _pairs.begin(), _pairs.end(), e,
            [](const ContactPair& p, const ContactEvent& k) { return PairLess(p, k.IdA, k.IdB); });
        if (it == _pairs.end() || it->IdA != e.IdA || it->IdB != e.IdB) continue;
        ContactPair& p = *it;
        // A count of zero here means the pair touched and parted within one batch, so it gets no
        // begin.
        if (!p.IsNew || p.Delivered || p.Count <= 0 || p.EventIndex != static_cast<int>(i)) continue;
        p.Delivered = true;
        DeliverBegin(p, e);
    }

    // IsNew is still set for pairs added in this batch, which keeps them from getting a begin and
    // a stay together.
    for (size_t i = 0; i < _pairs.size(); ++i) {
        const ContactPair& p = _pairs[i];
        if (!p.IsNew && p.Count > 0 && p.Trigger) DeliverStay(p);
    }

    // Runs after the deliveries so that pairs whose collider was destroyed by a callback go too.
    // Erasing keeps the remaining order, which the next batch's searches need.
    std::erase_if(_pairs, [](const ContactPair& p) { return p.Count <= 0 || !p.A.Get() || !p.B.Get(); });
    for (ContactPair& p : _pairs) {
        p.IsNew = false;
        p.Delivered = false;
        p.EventIndex = -1;
    }
}

void ContactDispatcher::DeliverBegin(const ContactPair& pair, const ContactEvent& e) {
    // An earlier delivery in this batch may have disabled or destroyed either collider.
    if (!Live(pair.A.Get()) || !Live(pair.B.Get())) return;
    if (pair.Trigger) {
        ForEachSide(pair.A, pair.B,
                    [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerBegin(other); });
        ForEachSide(pair.B, pair.A,
                    [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerBegin(other); });
        return;
    }
    Collision2D collision;
    collision.PointCount = e.PointCount;
    collision.Points = e.Points;
    auto deliver = [&](const Handle<Collider2D>& self, const Handle<Collider2D>& other, glm::vec2 normal,
                       glm::vec2 selfVelocity, glm::vec2 otherVelocity) {
        ForEachSide(self, other, [&](Component& c, Collider2D& s, Collider2D& o) {
            collision.Collider = &s;
            collision.OtherCollider = &o;
            collision.Rigidbody = s.AttachedRigidbody();
            collision.OtherRigidbody = o.AttachedRigidbody();
            collision.Normal = normal;
            // Velocity of the other side as seen from self: with A at (2, 0) and B at rest, A's
            // listeners get (-2, 0) and B's get (2, 0). The normal likewise points from self
            // toward other on both sides.
            collision.RelativeVelocity = otherVelocity - selfVelocity;
            c.OnCollisionBegin(collision);
        });
    };
    deliver(pair.A, pair.B, e.Normal, e.VelocityA, e.VelocityB);
    deliver(pair.B, pair.A, -e.Normal, e.VelocityB, e.VelocityA);
}

void ContactDispatcher::DeliverStay(const ContactPair& pair) {
    if (!Live(pair.A.Get()) || !Live(pair.B.Get())) return;
    // Each side is told about the other; if a callback on A's side disables or destroys either
    // collider, the second call reaches nobody.
    ForEachSide(pair.A, pair.B, [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerStay(other); });
    ForEachSide(pair.B, pair.A, [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerStay(other); });
}

void ContactDispatcher::Clear() {
    _events.clear();
    _processing.clear();
    _pairs.clear();
}

}  // namespace Engine::PhysicsDetail
