#pragma once
// Internal to engine/physics. Records Box2D's begin/end contact callbacks as events (never
// touching the world inside them) and, after the step, turns them into component callbacks.
//
// Contacts are tracked per pair of colliders with a count of touching fixture pairs, so a shape
// rebuilt while touching (the end of its old fixture and the begin of its new one land in the same
// batch) stays one uninterrupted contact: no second begin. Begins go out in the order Box2D
// reported them; stays go to trigger pairs that were touching before this step and still are.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class Collider2D;
class SceneObject;
}  // namespace Engine

namespace Engine::PhysicsDetail {

// Identifies a collider for the life of its object: slot and generation.
using ColliderId = uint64_t;
ColliderId IdOf(const Collider2D& c);

struct ContactEvent {
    ColliderId IdA = 0, IdB = 0;  // IdA < IdB
    Handle<Collider2D> A, B;
    bool Begin = false;
    bool Trigger = false;
    int PointCount = 0;
    std::array<glm::vec2, 2> Points{};
    glm::vec2 Normal{0.0f};  // from A toward B
    glm::vec2 VelocityA{0.0f}, VelocityB{0.0f};
};

struct ContactPair {
    ColliderId IdA = 0, IdB = 0;
    Handle<Collider2D> A, B;
    int Count = 0;  // touching fixture pairs
    bool Trigger = false;
    bool IsNew = false;      // appeared in the batch being processed
    bool Delivered = false;  // its begin went out in this batch
    int EventIndex = -1;     // the begin event that carries its contact data
};

class ContactDispatcher final : public b2ContactListener {
public:
    ContactDispatcher();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Applies the events recorded since the last call and delivers begins, then stays.
    void Process();
    // Drops all pairs and events (a fresh world).
    void Clear();
    size_t PairCount() const { return _pairs.size(); }

private:
    void Record(b2Contact* contact, bool begin);
    ContactPair* FindOrAdd(const ContactEvent& e);
    void DeliverBegin(const ContactPair& pair, const ContactEvent& e);
    void DeliverStay(const ContactPair& pair);

    std::vector<ContactEvent> _events;      // filled by the callbacks
    std::vector<ContactEvent> _processing;  // the batch being delivered
    std::vector<ContactPair> _pairs;        // sorted by (IdA, IdB)
};

}  // namespace Engine::PhysicsDetail
