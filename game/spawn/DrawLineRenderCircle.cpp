/*
 * Computes points on a circle in the XY plane and hands them to the line renderer in one call.
 */
#include "game/spawn/DrawLineRenderCircle.h"

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/LineRenderer.h"

namespace GameLogic {

void DrawLineRenderCircle::DrawCir() {
    // Also keeps the division below from dividing by zero.
    if (PointNum <= 0) return;
    Engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->Loop = true;
    line->WidthMultiplier = Width;
    const int32_t stepDegrees = 360 / PointNum;
    // The extra slot repeats the start: PointNum 4 gives points at 0, 90, 180, 270 and 0 degrees.
    std::vector<glm::vec3> points(static_cast<size_t>(PointNum) + 1);
    points[0] = glm::vec3(Radius, 0.0f, 0.0f);
    for (int32_t i = 1; i < PointNum; ++i) {
        const float a = glm::radians(static_cast<float>(stepDegrees * i));
        points[static_cast<size_t>(i)] = glm::vec3(Radius * std::cos(a), Radius * std::sin(a), 0.0f);
    }
    points[static_cast<size_t>(PointNum)] = points[0];
    line->SetPositions(std::move(points));
}

}  // namespace GameLogic
