#pragma once
// Something the distance activation switches on near the player and off far from it.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace GameLogic {

class IDistanceActive {
public:
    virtual ~IDistanceActive() = default;
    virtual Engine::Transform* GetTransform() const = 0;
    virtual void SetTransform(Engine::Transform* transform) = 0;
    virtual bool GetIsActiveDis() const = 0;
    virtual void SetIsActiveDis(bool active) = 0;
    virtual void SetActiveByDis(bool active) = 0;
};

}  // namespace GameLogic
