#pragma once
// Small nodes for the tree tests: an action that records its calls and returns scripted results,
// and a condition whose check is switched from the test.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/bt/ActionBase.h"
#include "game/bt/ConditionBase.h"
#include "game/bt/RegisterTypes.h"
#include "game/bt/blackboard/Blackboard.h"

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

// Finishes every Period-th tick (Success), runs in between: steady state churn for the tree
// tests and the benchmark.
class CountingAction : public BT::ActionBase {
public:
    int32_t Period = 3;
    int Ticks = 0;

protected:
    BT::BTResult Execute() override {
        ++Ticks;
        return Period > 0 && Ticks % Period == 0 ? BT::BTResult::Success : BT::BTResult::Running;
    }
};

// Counts the contacts its blackboard raises, subscribed from activation to destruction, as
// contact conditions do.
class ContactAction : public BT::ActionBase {
public:
    ~ContactAction() override {
        if (_subscription != 0) GetBlackboard()->OnCollisionBegin.Unsubscribe(_subscription);
    }
    void Init() override {
        _subscription =
            GetBlackboard()->OnCollisionBegin.Subscribe([this](const Engine::Collision2D&) { ++Contacts; });
    }
    int Contacts = 0;

private:
    uint32_t _subscription = 0;
};

// Registers the engine's tree types and these test nodes ("BTTest.RecordingAction" with the public
// fields Name, Default and Precondition; "BTTest.CountingAction" with Period; "BTTest.ContactAction").
inline void RegisterTestTypes() {
    BT::RegisterTypes();
    Engine::TypeRegistry::Register<RecordingAction, BT::ActionBase>("BTTest.RecordingAction")
        .Field("Name", &RecordingAction::Name)
        .Field("Default", &RecordingAction::Default)
        .Field("Precondition", &RecordingAction::Precondition);
    Engine::TypeRegistry::Register<CountingAction, BT::ActionBase>("BTTest.CountingAction")
        .Field("Period", &CountingAction::Period);
    Engine::TypeRegistry::Register<ContactAction, BT::ActionBase>("BTTest.ContactAction");
}

}  // namespace BTTest
