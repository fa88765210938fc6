#pragma once
// Internal to engine/physics. Turns a collider's outline into Box2D fixtures on its body, in the
// body's frame and at the collider's world scale. Polygons are cleaned first (points closer than
// Box2D welds, collinear points), so Box2D never sees an outline it would replace with a default box.

#include <box2d/box2d.h>

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Engine::PhysicsDetail {

struct ShapeFrame;

class ShapeBuilder {
public:
    ShapeBuilder();

    // The collider's frame relative to the frame of the body it is (to be) on.
    static ShapeFrame FrameOf(const Collider2D& c);
    // Creates the collider's fixtures on its state's body (none when the shape is too small or bad).
    void Build(Collider2D& c);
    // Destroys the collider's fixtures.
    static void Destroy(Collider2D& c);

    // Splits a simple counter-clockwise polygon into triangles (index triples); false when the
    // outline crosses itself.
    static bool Triangulate(const std::vector<glm::vec2>& points, std::vector<int>& indexScratch,
                            std::vector<int>& trianglesOut);
    // Drops repeated and collinear points and makes the winding counter-clockwise; false when
    // fewer than three points are left.
    static bool Clean(std::vector<glm::vec2>& points);
    static bool IsConvex(const std::vector<glm::vec2>& points);
    // No two edges cross or touch, except neighbours at their shared point.
    static bool IsSimple(const std::vector<glm::vec2>& points);

private:
    void AddPolygon(Collider2D& c, const glm::vec2* points, int count, const b2FixtureDef& def);

    std::vector<glm::vec2> _points;
    std::vector<glm::vec2> _outline;  // the collider's own points, to tell a bad outline from a tiny scale
    std::vector<int> _indices;
    std::vector<int> _triangles;
};

}  // namespace Engine::PhysicsDetail
