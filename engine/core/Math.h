/*
 * Provides constexpr value types that store what they are given without clamping: colour channels
 * may leave 0..1, and a rectangle keeps a corner and a size from which its far edges and centre
 * are computed on request.
 */
#pragma once
// Small value types shared by the engine and the game: colour and axis-aligned rectangle.

#include <glm/glm.hpp>

namespace Engine {

struct Color {
    float R = 1.0f, G = 1.0f, B = 1.0f, A = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : R(r), G(g), B(b), A(a) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color WithAlpha(float a) const { return {R, G, B, a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Multiplies channel by channel, alpha included, so tinting with White() changes nothing.
    friend constexpr Color operator*(const Color& a, const Color& b) {
        return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
    }
    // t is not clamped: going from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 2 carries on to 1.0.
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
    }
};

// x, y is the lower-left corner (y-up); width and height are never negative in well-formed content.
struct Rect {
    float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}

    constexpr float XMin() const { return X; }
    constexpr float YMin() const { return Y; }
    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr glm::vec2 Size() const { return {Width, Height}; }
    // All four edges count as inside, so a point on the border between two touching rectangles is
    // in both.
    constexpr bool Contains(glm::vec2 p) const {
        return p.x >= X && p.x <= XMax() && p.y >= Y && p.y <= YMax();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
