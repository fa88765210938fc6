#include "game/units/EnemySteps.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/RigidBody2D.h"
#include "game/bt/BTTree.h"
#include "game/units/Enemy.h"
#include "game/units/LevelContext.h"

namespace GameLogic::Units {

namespace {

struct Entry {
    Enemy* Owner = nullptr;  // nullptr: a place left by an enemy that is gone
    ::BT::BTTree* Tree = nullptr;
    const ::BT::BTNode* Root = nullptr;  // only ever looked ahead at
};

struct Table {
    std::vector<Entry> Entries;
    size_t Gaps = 0;
    bool PassAdded = false;
};

Table& State() {
    static Table table;
    return table;
}

// How many enemies ahead the pass asks for: enough for the memory to answer while the enemies
// between think, few enough that what it asked for is still there when their turn comes.
constexpr size_t kAhead = 6;

void LookAhead(const Entry& e) {
    // The enemy's first lines (component flags, life flags, layer rule, agent), the tree's head
    // and its root node: the loads every update starts with and waits on.
    __builtin_prefetch(e.Owner);
    __builtin_prefetch(reinterpret_cast<const char*>(e.Owner) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(e.Owner) + 128);
    __builtin_prefetch(reinterpret_cast<const char*>(e.Owner) + 192);
    __builtin_prefetch(e.Tree);
    __builtin_prefetch(e.Root);
}

}  // namespace

uint32_t EnemySteps::Add(Enemy& enemy) {
    Table& t = State();
    if (!t.PassAdded) {
        Engine::World::AddPhysicsStepPass(&EnemySteps::Run);
        t.PassAdded = true;
    }
    t.Entries.push_back({&enemy, nullptr, nullptr});
    return static_cast<uint32_t>(t.Entries.size() - 1);
}

void EnemySteps::Remove(uint32_t index) {
    Table& t = State();
    if (index >= t.Entries.size()) return;
    t.Entries[index] = Entry{};
    ++t.Gaps;
}

void EnemySteps::SetTree(const Enemy& enemy, ::BT::BTTree* tree) {
    Table& t = State();
    if (enemy._stepIndex >= t.Entries.size() || t.Entries[enemy._stepIndex].Owner != &enemy) return;
    Entry& e = t.Entries[enemy._stepIndex];
    e.Tree = tree;
    e.Root = tree ? tree->Root : nullptr;
}

void EnemySteps::Run() {
    Table& t = State();
    if (t.Gaps > 0) Compact();
    // The count is taken first: enemies made during the pass wait for the next one.
    const size_t n = t.Entries.size();
    for (size_t i = 0; i < n && i < t.Entries.size(); ++i) {
        if (i + kAhead < n) LookAhead(t.Entries[i + kAhead]);
        Enemy* enemy = t.Entries[i].Owner;
        if (enemy && enemy->ReceivesHooks()) enemy->Step();
    }
}

void EnemySteps::Compact() {
    Table& t = State();
    size_t out = 0;
    for (size_t i = 0; i < t.Entries.size(); ++i) {
        Entry& e = t.Entries[i];
        if (!e.Owner) continue;
        if (out != i) {
            t.Entries[out] = e;
            e.Owner->_stepIndex = static_cast<uint32_t>(out);
        }
        ++out;
    }
    t.Entries.resize(out);
    t.Gaps = 0;
}

size_t EnemySteps::Count() { return State().Entries.size(); }

}  // namespace GameLogic::Units
