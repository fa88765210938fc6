#pragma once
// A vertex-colour gradient over the mesh of the graphic on the same node: `bottomColor` at the
// lowest vertex, `topColor` at the highest (along x instead, left to right, when `horizontal`),
// each vertex's colour replaced by the blend at its place in between. A mesh whose vertices all
// share one coordinate along that axis has no low or high end and takes the blend halfway.

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

class Gradient : public Engine::BaseMeshEffect {
public:
    bool horizontal = false;
    Engine::Color topColor = Engine::Color::White();
    Engine::Color bottomColor = Engine::Color::Black();

    void ModifyMesh(Engine::UIMesh& mesh) override;

    static void RegisterType();
};
