#pragma once
// Project physics settings: layer names, which layers touch, and world options. Read from
// "Settings/physics.json"; the format is described at the top of PhysicsSettings.cpp.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Layers.h"

namespace Engine {

struct PhysicsSettings {
    std::array<std::string, Layers::Count> LayerNames{};  // "" for an unnamed layer
    // Bit b of row a: layers a and b touch. Kept symmetric.
    std::array<uint32_t, Layers::Count> CollisionMatrix{};
    glm::vec2 Gravity{0.0f};
    int VelocityIterations = 8;
    int PositionIterations = 3;
    bool QueriesHitTriggers = false;

    // Layer 0 "Default", every pair colliding, no gravity.
    static PhysicsSettings Defaults();

    bool Collide(int layerA, int layerB) const;
    void SetCollide(int layerA, int layerB, bool collide);

    // Parses settings text over the defaults. Each problem is logged as "<file>: <field>: <what>"
    // and skipped. Returns the number of problems.
    static int Parse(std::string_view text, const std::string& file, PhysicsSettings& out);
};

}  // namespace Engine
