/*
 * Fills in a creature's parts and derives its size and starting weight from the designer's values.
 */
#include "game/units/Unit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace GameLogic::Units {

void UnitInfo::OnCreated() {
    // Parts already assigned are kept; only empty handles are filled from this component's own
    // object.
    if (!GameObj) GameObj = &GetSceneObject();
    if (!Transform) Transform = &GetTransform();
    if (!Rigid2D) Rigid2D = GetComponent<Engine::RigidBody2D>();
    if (!Collider) Collider = GetComponent<Engine::Collider2D>();
}

Engine::SceneObject& UnitInfo::Obj() const {
    Engine::SceneObject* o = GameObj.Get();
    return o ? *o : GetSceneObject();
}

Engine::Transform& UnitInfo::Trans() const {
    Engine::Transform* t = Transform.Get();
    return t ? *t : GetTransform();
}

// A _radius of 0.5 at scale 3 gives 1.5.
float UnitInfo::Radius() const { return _radius * Trans().LocalScale().x; }

void Unit::Init() { CurWeight = Weight; }

}  // namespace GameLogic::Units
