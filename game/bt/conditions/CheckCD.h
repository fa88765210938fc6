#pragma once
// Adds an evaluation cool-down to its child: passes when more than Interval seconds of game time
// went by since the last pass (strictly more), then starts the cool-down again. The first pass
// comes once game time exceeds Interval. The check runs during evaluation, so a pass is used up
// even when the parent then does not tick the child.

#include "game/bt/ConditionBase.h"

namespace BT {

class CheckCD : public ConditionBase {
public:
    // Designer field: the cool-down in seconds.
    float Interval = 0.0f;

    float LastTimeEvaluated() const { return _lastTimeEvaluated; }

protected:
    bool Check() override;

private:
    float _lastTimeEvaluated = 0.0f;
};

}  // namespace BT
