#include "game/bt/blackboard/ConditionUseBlackboard.h"

#include "game/bt/blackboard/Blackboard.h"

namespace BT {
namespace {

template <class T>
bool Compare(ECompareFunction func, T v, T right) {
    switch (func) {
        case ECompareFunction::LessThan:
            return v < right;
        case ECompareFunction::GreaterThan:
            return v > right;
        case ECompareFunction::EqualTo:
            return v == right;
    }
    return false;
}

}  // namespace

bool BBCheckBool::Check() { return _blackboard->GetValueData<bool>(_dataToCheck) == RightValue; }

bool BBCheckFloat::Check() {
    return Compare(func, _blackboard->GetValueData<float>(_dataToCheck), RightValue);
}

bool BBCheckInt::Check() {
    return Compare(func, _blackboard->GetValueData<int32_t>(_dataToCheck), RightValue);
}

bool BBCheckNull::Check() {
    const bool present = _blackboard->GetReferenceObject(_dataToCheck) != nullptr;
    return func == NullFunction::NotNull ? present : !present;
}

}  // namespace BT
