#pragma once
// Conditions that test one value of the tree's blackboard. The key and the compare settings are
// not designer fields, so a tree asset leaves them at key 0 and function value 0 (BBCheckFloat and
// BBCheckInt then always fail, BBCheckNull tests for absence); code sets them with the setters.
// A read that fails (missing key, entry of another kind) logs and compares the type's default.

#include <cstdint>

#include "game/bt/ConditionBase.h"

namespace BT {

enum class ECompareFunction : int32_t {
    LessThan = 1,
    GreaterThan = 2,
    EqualTo = 3,
};

enum class NullFunction : int32_t {
    NotNull = 1,
    Null = 2,
};

// Unused by code (keys are integers); kept for the editor's vocabulary.
struct DefaultBlackboardKey {
    static constexpr const char* SelfObj = "SelfObj";
};

class ConditionUseBlackboard : public ConditionBase {
public:
    int32_t DataToCheck() const { return _dataToCheck; }
    void SetDataToCheck(int32_t key) { _dataToCheck = key; }

protected:
    ConditionUseBlackboard() = default;

    int32_t _dataToCheck = 0;

private:
    friend void RegisterNodeTypes();
};

// Passes when the stored bool equals RightValue.
class BBCheckBool : public ConditionUseBlackboard {
public:
    bool RightValue = false;

protected:
    bool Check() override;
};

// Compares the stored T with RightValue. LessThan: value < RightValue; GreaterThan:
// value > RightValue; EqualTo: exactly equal; any other function value: fails.
template <class T>
class BBCheck : public ConditionUseBlackboard {
public:
    T RightValue{};
    void SetFunc(ECompareFunction f) { func = f; }

protected:
    bool Check() override;

private:
    friend void RegisterNodeTypes();
    ECompareFunction func{};
};

// Built once, in the .cpp.
extern template class BBCheck<float>;
extern template class BBCheck<int32_t>;
using BBCheckFloat = BBCheck<float>;
using BBCheckInt = BBCheck<int32_t>;

// NotNull: passes when the key holds a present entry of any kind; any other function value
// (Null included): passes when it does not.
class BBCheckNull : public ConditionUseBlackboard {
public:
    void SetFunc(NullFunction f) { func = f; }

protected:
    bool Check() override;

private:
    friend void RegisterNodeTypes();
    NullFunction func{};
};

}  // namespace BT
