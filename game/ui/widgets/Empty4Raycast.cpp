/*
 * Discards the geometry whatever the rectangle is, so this graphic has nothing to draw.
 */
#include "game/ui/widgets/Empty4Raycast.h"

#include "engine/core/TypeRegistry.h"

void Empty4Raycast::PopulateMesh(Engine::UIMesh& mesh, const Engine::Rect& /*rect*/) { mesh.Clear(); }

void Empty4Raycast::RegisterType() {
    Engine::TypeRegistry::Register<Empty4Raycast, Engine::Graphic>("Empty4Raycast");
}
