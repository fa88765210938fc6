#pragma once
// One growth layer of a level: from which weight the player belongs to it, how big it is drawn,
// its model's animation stage, the camera's half-height (also the player's speed) and the
// rectangle the player may move in.

#include <cstdint>

#include "engine/core/Math.h"

namespace GameLogic {

struct GameLayerInfo {
    int32_t PlayerWeight = 0;  // also the floor a hurt cannot push the player below
    float PlayerSize = 1.0f;
    int32_t PlayerAnimLv = 0;
    float CameraSize = 5.0f;
    Engine::Rect MapRect;  // minimum corner and size, world units
};

}  // namespace GameLogic
