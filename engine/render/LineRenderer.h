#pragma once
// A polyline of constant width through `Positions`, closed when `Loop` is set. Points are world
// positions when UseWorldSpace is set, else local to the object (its transform applies); the width
// is in world units either way. Corners are mitred, with long spikes at sharp corners cut short.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> Positions;
    bool Loop = false;
    float WidthMultiplier = 0.1f;
    Engine::Color Color = Engine::Color::White();
    bool UseWorldSpace = true;

    void SetPositions(std::vector<glm::vec3> positions) { Positions = std::move(positions); }
    size_t PositionCount() const { return Positions.size(); }

    void Draw(RenderDevice& device, const RenderView& view) override;
};

}  // namespace Engine
