/*
 * Finds the other side's object through its collider, which must not be null.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

SceneObject& Collision2D::OtherObject() const { return OtherCollider->GetSceneObject(); }

}  // namespace Engine
