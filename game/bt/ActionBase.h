#pragma once
// A leaf that does something, as a two-state machine:
//   Ready   --Tick--> Enter(), then Execute()
//   Running --Tick--> Execute()
// Execute returning Running keeps the action Running (the next tick calls Execute without Enter);
// Success or Failure runs Exit(), returns the action to Ready and is the tick's result, so an
// action that finished runs Enter again on its next tick. Clear exits a Running action.

#include "game/bt/BTNode.h"

namespace BT {

class ActionBase : public BTNode {
public:
    BTResult Tick() override;
    // Exits a Running action and makes it Ready; does not recurse (actions have no children).
    void Clear() override;
    // Actions are leaves: both log an error and change nothing.
    void AddChild(BTNode* aNode) override;
    void RemoveChild(BTNode* aNode) override;

    BTActionStatus Status() const { return _status; }

protected:
    ActionBase() = default;

    // Children from an asset: logged once each, as AddChild does, and left out.
    void AdoptChildren(BTNode** children, uint32_t count, uint8_t* flags) override;

    virtual void Enter() {}
    virtual void Exit() {}
    virtual BTResult Execute() { return BTResult::Running; }

private:
    BTActionStatus _status = BTActionStatus::Ready;
};

}  // namespace BT
