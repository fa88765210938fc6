#pragma once
// Passes by chance: every evaluation draws a new integer roll in [0, 100).
//   GreaterThan: passes when roll < chance (chance 0 never passes, 100 always)
//   LessThan:    passes when roll > chance (chance 100 never passes)
// The chance settings are not designer fields, so a tree asset leaves them at 0 and GreaterThan.

#include <cstdint>

#include "game/bt/ConditionBase.h"

namespace BT {

enum class CheckChanceParam : int32_t {
    GreaterThan = 0,
    LessThan = 1,
};

class CheckChance : public ConditionBase {
public:
    int32_t Chance() const { return _chance; }
    CheckChanceParam Param() const { return _param; }
    void SetChance(int32_t chance, CheckChanceParam param) {
        _chance = chance;
        _param = param;
    }

protected:
    bool Check() override;

private:
    friend void RegisterNodeTypes();
    int32_t _chance = 0;  // a percentage, meaningful from 0 to 100
    CheckChanceParam _param = CheckChanceParam::GreaterThan;
};

}  // namespace BT
