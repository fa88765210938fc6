/*
 * Keeps a rectangle's size finite and non-negative, and describes it as four corners around the
 * offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace Engine {

void BoxCollider2D::SetSize(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    size = glm::abs(size);
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::DescribeShape(ColliderShape2D& out) const {
    const glm::vec2 h = _size * 0.5f;
    const glm::vec2 o = Offset();
    out.IsCircle = false;
    out.Points.clear();
    // Counter-clockwise from the low corner: size (2, 1) at offset (3, 0) gives (2, -0.5), (4,
    // -0.5), (4, 0.5), (2, 0.5).
    out.Points.push_back(o + glm::vec2(-h.x, -h.y));
    out.Points.push_back(o + glm::vec2(h.x, -h.y));
    out.Points.push_back(o + glm::vec2(h.x, h.y));
    out.Points.push_back(o + glm::vec2(-h.x, h.y));
}

}  // namespace Engine
