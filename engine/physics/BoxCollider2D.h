#pragma once
// A rectangle of `Size` centred on the offset.

#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 Size() const { return _size; }
    void SetSize(glm::vec2 size);

    void DescribeShape(ColliderShape2D& out) const override;

private:
    glm::vec2 _size{1.0f, 1.0f};
};

}  // namespace Engine
