#pragma once
// The creature class chain: UnitInfo (the designer's numbers and parts) → Unit (current weight and
// the life flags) → Unit_CanEat (mouth and eat trigger). Player derives from Unit_CanEat, Enemy
// from Unit. The virtual operations below are what the player and the enemies override.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/units/IInitObj.h"

namespace Engine {
class RigidBody2D;
class Collider2D;
struct Collision2D;
class SceneObject;
}  // namespace Engine

namespace GameLogic::Units {

class UnitModel;

class UnitInfo : public Engine::Component, public GameLogic::IInitObj {
public:
    Engine::Handle<Engine::RigidBody2D> Rigid2D;
    // Left empty on a template, these two mean the creature's own object and transform.
    Engine::Handle<Engine::SceneObject> GameObj;
    Engine::Handle<Engine::Transform> Transform;
    Engine::Handle<UnitModel> Renderer;
    Engine::Handle<Engine::Collider2D> Collider;
    // The first and the last growth layer of the player on which this creature takes part in play.
    glm::ivec2 ActiveLayer{0, 0};
    float _radius = 0.5f;  // at scale 1, world units
    float MoveSpeed = 0.0f;
    float RotSpeed = 0.0f;
    int32_t Weight = 0;     // an eater needs at least this much
    int32_t EatWeight = 0;  // what the eater gains

    // _radius times the x component of the local scale.
    float Radius() const;

    void Init() override {}
    void UnInit() override {}

    void OnCreated() override;

    // The designer field: (x, y) as a 2D vector of whole numbers.
    glm::vec2 GetActiveLayer() const { return glm::vec2(ActiveLayer); }
    void SetActiveLayer(glm::vec2 value) { ActiveLayer = glm::ivec2(value); }

    // The creature's object and transform, falling back to this component's own.
    Engine::SceneObject& Obj() const;
    Engine::Transform& Trans() const;
};

class Unit : public UnitInfo {
public:
    int32_t CurWeight = 0;
    bool IsDead = false;
    bool IsBeingEat = false;  // from the moment it is swallowed until it is dead

    bool CanBeEat() const { return !IsBeingEat && !IsDead; }

    // CurWeight = Weight.
    void Init() override;
    virtual void Hurt(int32_t /*damage*/) {}
    virtual void Eat(Unit* /*target*/) {}
    virtual void BeEat(Unit* /*fromTarget*/) { IsBeingEat = true; }
    virtual void SetDead() { IsDead = true; }
    // OnPhysicsStep, OnTriggerBegin and OnCollisionBegin come from Engine::Component and do nothing.
};

class Unit_CanEat : public Unit {
public:
    // Swallowed creatures are pulled to this transform's world position.
    Engine::Handle<Engine::Transform> MouthPos;
    // A trigger collider around the mouth; the magnet skill enlarges it.
    Engine::Handle<Engine::Transform> EatTrigger;
};

}  // namespace GameLogic::Units
