/*
 * Gates a single child: Check guards evaluation only, and Tick passes straight to the child
 * without repeating it.
 */
#include "game/bt/ConditionBase.h"

namespace BT {

bool ConditionBase::DoEvaluate() {
    if (!Check()) return false;
    if (_children.size() != 1) return false;
    return _children[0]->Evaluate();
}

BTResult ConditionBase::Tick() {
    if (_children.size() != 1) return BTResult::Failure;
    return _children[0]->Tick();
}

}  // namespace BT
