/*
 * Keeps a polygon outline, a unit square around the origin until replaced, and hands it over as a
 * fresh point list shifted by the collider's offset.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace Engine {

PolygonCollider2D::PolygonCollider2D()
    : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::DescribeShape(ColliderShape2D& out) const {
    out.IsCircle = false;
    out.Points.clear();
    const glm::vec2 o = Offset();
    for (const glm::vec2& p : _points) out.Points.push_back(p + o);
}

}  // namespace Engine
