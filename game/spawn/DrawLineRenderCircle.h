#pragma once
// A design-time helper: fills a line renderer with a circle of PointNum segments around the
// object, for marking ranges in the scene editor (a context-menu action; nothing calls it during
// play). The step between points is 360 / PointNum whole degrees, so for a PointNum that does not
// divide 360 the last segment is longer (PointNum 7: 51-degree steps, then back to the start).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class LineRenderer;
}

namespace GameLogic {

class DrawLineRenderCircle : public Engine::Component {
public:
    float Radius = 1.0f;
    int32_t PointNum = 0;
    float Width = 0.1f;
    Engine::Handle<Engine::LineRenderer> lineRenderer;

    // Looped line of PointNum + 1 points, the first and the last at (Radius, 0). Nothing happens
    // for PointNum <= 0 or without a line renderer.
    void DrawCir();
};

}  // namespace GameLogic
