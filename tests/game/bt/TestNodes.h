#pragma once
// Small nodes for the tree tests: an action that records its calls and returns scripted results,
// and a condition whose check is switched from the test.

#include <deque>
#include <string>
#include <vector>

#include "game/bt/ActionBase.h"
#include "game/bt/ConditionBase.h"

namespace BTTest {

// Shared record of calls, in order: "A.Enter", "A.Execute", "A.Exit", ...
using CallLog = std::vector<std::string>;

class RecordingAction : public BT::ActionBase {
public:
    RecordingAction() = default;
    RecordingAction(std::string name, CallLog* log) : Name(std::move(name)), Log(log) {}

    std::string Name = "A";
    CallLog* Log = nullptr;
    // Results of the next Execute calls; Default once the script is used up.
    std::deque<BT::BTResult> Script;
    BT::BTResult Default = BT::BTResult::Running;
    // Answer of DoEvaluate (an action's precondition).
    bool Precondition = true;
    int Enters = 0, Executes = 0, Exits = 0;

    bool DoEvaluate() override { return Precondition; }

protected:
    void Enter() override {
        ++Enters;
        Record("Enter");
    }
    void Exit() override {
        ++Exits;
        Record("Exit");
    }
    BT::BTResult Execute() override {
        ++Executes;
        Record("Execute");
        if (Script.empty()) return Default;
        const BT::BTResult r = Script.front();
        Script.pop_front();
        return r;
    }

private:
    void Record(const char* what) {
        if (Log) Log->push_back(Name + "." + what);
    }
};

class SwitchCondition : public BT::ConditionBase {
public:
    bool Pass = true;
    int Checks = 0;

protected:
    bool Check() override {
        ++Checks;
        return Pass;
    }
};

}  // namespace BTTest
