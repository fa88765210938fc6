#pragma once
// Internal to engine/physics: conversions between the engine's types and Box2D's.

#include <box2d/box2d.h>

#include <glm/glm.hpp>

#include "engine/physics/RigidBody2D.h"

namespace Engine::PhysicsDetail {

inline b2BodyType ToB2(EBodyType2D t) {
    switch (t) {
        case EBodyType2D::Kinematic:
            return b2_kinematicBody;
        case EBodyType2D::Static:
            return b2_staticBody;
        case EBodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace Engine::PhysicsDetail
