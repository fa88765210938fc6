#pragma once
// A steering action's force. The force composites (IdleComposite, EnemyMoveSelecter) ask every
// child they tick for the force it computed in that tick; z is always 0.

#include <glm/glm.hpp>

namespace GameLogic::Units::BT {

class IMoveEffect {
public:
    virtual glm::vec3 GetForce() const = 0;

protected:
    IMoveEffect() = default;
    ~IMoveEffect() = default;
    IMoveEffect(const IMoveEffect&) = default;
    IMoveEffect& operator=(const IMoveEffect&) = default;
};

}  // namespace GameLogic::Units::BT
