#pragma once
// What every physics step reads first of every enemy, in one contiguous list in the order the
// enemies were made, which is the order the frame loop calls components in: the enemy, its tree
// and the tree's root. One pass, run by the frame loop right after the components' own physics
// steps, walks the list in memory order and updates each enemy as Enemy::OnPhysicsStep would; it
// asks for the blocks of the enemies a few places ahead while this one thinks, so that with
// thousands of creatures the next ones' state is on its way instead of each being a wait.
// Enemies are taken off the frame loop's own physics-step list (Component::StepElsewhere).

#include <cstddef>
#include <cstdint>

namespace BT {
class BTTree;
}

namespace GameLogic::Units {

class Enemy;

class EnemySteps {
public:
    EnemySteps() = delete;

    // At an enemy's construction: its place at the end of the list.
    static uint32_t Add(Enemy& enemy);
    // At its destruction. The place stays empty until the next pass closes the gaps.
    static void Remove(uint32_t index);
    // The enemy's tree, once built (nullptr without one).
    static void SetTree(const Enemy& enemy, ::BT::BTTree* tree);

    // The pass: every started, enabled, living enemy in list order.
    static void Run();
    // Enemies in the list.
    static size_t Count();

private:
    // Closes the gaps keeping the order, and tells each moved enemy its new place.
    static void Compact();
};

}  // namespace GameLogic::Units
