/*
 * Keeps a disc's radius finite and non-negative, rebuilding the shape only when it changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius = std::abs(radius);
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::DescribeShape(ColliderShape2D& out) const {
    out.IsCircle = true;
    out.Center = Offset();
    out.Radius = _radius;
    // A reused `out` may still hold a polygon's points.
    out.Points.clear();
}

}  // namespace Engine
