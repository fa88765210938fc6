#pragma once
// An action that needs parts of its owner creature (its rigid body, its transform, its numbers).
// While the check is None the next evaluation looks the owner up and caches what the action
// needs: Valid when the parts are there, MissingComp otherwise. A MissingComp action evaluates
// false and is never ticked. The cache lives until Clear, which makes the next evaluation look
// again (a pooled enemy's tree is cleared when the enemy leaves play).

#include <cstdint>

#include "game/bt/ActionBase.h"

namespace GameLogic::Units {
class Enemy;
}

namespace GameLogic::Units::BT {

enum class EActionValid : int32_t { None = 0, MissingComp = 1, Valid = 2 };

class ActionNeedComp : public ::BT::ActionBase {
public:
    // The action's Clear (a running action exits), then the component check starts over.
    void Clear() override;

    EActionValid ActionVariable() const { return _actionVariable; }

protected:
    ActionNeedComp() = default;

    // Runs the lookup while the check is None; true when Valid.
    bool CheckComponents();
    // Caches what the action needs from its owner; true when those parts exist (by default the
    // rigid body).
    virtual bool CacheComponents(Enemy& owner) = 0;

    EActionValid _actionVariable = EActionValid::None;
};

}  // namespace GameLogic::Units::BT
