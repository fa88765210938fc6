#pragma once
// A simple polygon through `Points` (local space, either winding). Convex outlines of up to eight
// points are one shape; others are split into triangles. Fewer than three distinct points, or a
// self-crossing outline, give no shape (with an error line).

#include <vector>

#include "engine/physics/Collider2D.h"

namespace Engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();

    const std::vector<glm::vec2>& Points() const { return _points; }
    std::vector<glm::vec2> GetPoints() const { return _points; }
    void SetPoints(std::vector<glm::vec2> points);

    void DescribeShape(ColliderShape2D& out) const override;

private:
    std::vector<glm::vec2> _points;
};

}  // namespace Engine
