#pragma once
// A disc of `Radius` around the offset. Under a non-uniform scale the disc takes the larger axis.

#include "engine/physics/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void DescribeShape(ColliderShape2D& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
