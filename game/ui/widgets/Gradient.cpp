/*
 * Recolours vertices in two passes, since the extent along the axis must be known before any
 * vertex can be placed within it.
 */
#include "game/ui/widgets/Gradient.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

void Gradient::ModifyMesh(Engine::UIMesh& mesh) {
    if (mesh.Vertices.empty()) return;
    const int axis = horizontal ? 0 : 1;
    float lo = mesh.Vertices.front().Position[axis];
    float hi = lo;
    for (const Engine::UIVertex& v : mesh.Vertices) {
        lo = std::min(lo, v.Position[axis]);
        hi = std::max(hi, v.Position[axis]);
    }
    const float span = hi - lo;
    for (Engine::UIVertex& v : mesh.Vertices) {
        // With a range of 10 to 50, a vertex at 20 gets t = 0.25. The test for a zero span avoids
        // dividing by zero.
        const float t = span > 0.0f ? (v.Position[axis] - lo) / span : 0.5f;
        v.Tint = Engine::Color::Lerp(bottomColor, topColor, t);
    }
}

void Gradient::RegisterType() {
    Engine::TypeRegistry::Register<Gradient, Engine::BaseMeshEffect>("Gradient")
        .Field("horizontal", &Gradient::horizontal)
        .Field("topColor", &Gradient::topColor)
        .Field("bottomColor", &Gradient::bottomColor);
}
