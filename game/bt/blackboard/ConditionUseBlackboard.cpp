/*
 * Each check reads one key from the blackboard on every call and compares it with the condition's
 * own settings, keeping no result between calls.
 */
#include "game/bt/blackboard/ConditionUseBlackboard.h"

#include "game/bt/blackboard/Blackboard.h"

namespace BT {

bool BBCheckBool::Check() { return _blackboard->GetValueData<bool>(_dataToCheck) == RightValue; }

template <class T>
bool BBCheck<T>::Check() {
    const T v = _blackboard->GetValueData<T>(_dataToCheck);
    switch (func) {
        case ECompareFunction::LessThan:
            return v < RightValue;
        case ECompareFunction::GreaterThan:
            return v > RightValue;
        case ECompareFunction::EqualTo:
            return v == RightValue;
    }
    // Reached when func is none of the three named values, such as its initial 0.
    return false;
}

// The two kinds of value a tree compares.
template class BBCheck<float>;
// The template body is visible only in this file, so another T needs its own instantiation here.
template class BBCheck<int32_t>;

bool BBCheckNull::Check() {
    const bool present = _blackboard->GetReferenceObject(_dataToCheck) != nullptr;
    return func == NullFunction::NotNull ? present : !present;
}

}  // namespace BT
