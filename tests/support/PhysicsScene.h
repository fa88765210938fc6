#pragma once
// Small scene builders shared by the physics tests and the physics benchmark.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace Gobble::Test {

// An object at `position` with a circle collider; with a body of `type` unless `withBody` is false.
inline Engine::SceneObject* MakeDisc(const std::string& name, glm::vec2 position, float radius,
                                     Engine::EBodyType2D type = Engine::EBodyType2D::Dynamic,
                                     bool withBody = true, bool trigger = false,
                                     Engine::Transform* parent = nullptr) {
    Engine::SceneObject* o = Engine::SceneObject::Create(name, parent);
    o->GetTransform().SetPosition({position, 0.0f});
    if (withBody) o->AddComponent<Engine::RigidBody2D>()->SetBodyType(type);
    auto* c = o->AddComponent<Engine::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return o;
}

// A static box (no body) of `size` centred at `position`.
inline Engine::SceneObject* MakeBox(const std::string& name, glm::vec2 position, glm::vec2 size,
                                    bool trigger = false, int layer = 0) {
    Engine::SceneObject* o = Engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition({position, 0.0f});
    auto* c = o->AddComponent<Engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return o;
}

}  // namespace Gobble::Test
