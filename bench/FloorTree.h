/*
 * Runs a hand-built behaviour tree in two passes per update. Tree::Step writes the changing
 * blackboard entries, then Evaluate goes down from the root, testing conditions and recording
 * choices in Selector::Active and Parallel::On. Tick then follows those records, so it may run
 * only after an Evaluate that returned true in the same step. A Sequence keeps its place between
 * steps, and Clear drops such progress when a branch is left.
 */
#pragma once
// The representative tree (tests/fixtures/Trees/Representative.tree.json) written by hand as plain
// structs with virtual calls, all of one tree in one heap block, doing the same work per update as
// the engine's tree (the same blackboard writes and keyed, type-checked reads, the same selector,
// parallel, sequence, cool-down and action state machines). The tree benchmark sets it beside the
// engine's tree; the game-frame benchmark's floor runs one per creature.

#include <array>
#include <cstdint>

#include "engine/core/Time.h"
#include "tests/support/RepresentativeTree.h"

namespace Floor {

enum class R : uint8_t { Running, Success, Failure };

// A blackboard of typed entries under integer keys, searched per read.
struct Board {
    enum class T : uint8_t { Bool, Float, Vec3 };
    struct Entry {
        int32_t Key;
        T Type;
        // Only the member that Type names may be read; Find compares the type before handing an
        // entry out.
        union {
            bool B;
            float F;
            float V[3];
        };
    };
    std::array<Entry, 5> Entries{};
    int Count = 0;

    // Null means either that the key is absent or that it is held under another type; the scan
    // stops at the first entry with that key.
    Entry* Find(int32_t key, T type) {
        for (int i = 0; i < Count; ++i)
            if (Entries[static_cast<size_t>(i)].Key == key)
                return Entries[static_cast<size_t>(i)].Type == type ? &Entries[static_cast<size_t>(i)]
                                                                    : nullptr;
        return nullptr;
    }
    // A new entry goes in the next free slot with no bounds check, so a board may hold at most
    // five keys, each kept to one type. The caller sets the value through the returned reference.
    Entry& Put(int32_t key, T type) {
        if (Entry* e = Find(key, type)) return *e;
        Entry& e = Entries[static_cast<size_t>(Count++)];
        e.Key = key;
        e.Type = type;
        return e;
    }
};

struct Node {
    virtual ~Node() = default;
    virtual bool Evaluate(Board&) { return true; }
    virtual R Tick(Board&) = 0;
    virtual void Clear() {
        for (uint8_t i = 0; i < Count; ++i) Kids[i]->Clear();
    }
    // Not owned: points into an array of the same Tree, set by Tree::Link.
    Node** Kids = nullptr;
    uint8_t Count = 0;
};

struct Counting final : Node {
    explicit Counting(int period) : Period(period) {}
    R Tick(Board&) override {
        Running = true;
        ++Ticks;
        if (Ticks % Period != 0) return R::Running;
        Running = false;
        return R::Success;
    }
    // Ticks survives a Clear, so an interrupted count resumes: with Period 7, stopping after 3
    // ticks leaves 4 to go.
    void Clear() override { Running = false; }
    int Period;
    int Ticks = 0;
    bool Running = false;
};

struct Gate : Node {
    virtual bool Check(Board&) = 0;
    // The condition is tested again on every evaluation, so a running child loses its branch as
    // soon as the check fails.
    bool Evaluate(Board& b) override { return Check(b) && Kids[0]->Evaluate(b); }
    R Tick(Board& b) override { return Kids[0]->Tick(b); }
};

struct CheckBool final : Gate {
    bool Check(Board& b) override {
        Board::Entry* e = b.Find(BTTest::kFleeKey, Board::T::Bool);
        return (e ? e->B : false) == true;
    }
};

struct CheckFloat final : Gate {
    bool Check(Board& b) override {
        Board::Entry* e = b.Find(BTTest::kDistanceKey, Board::T::Float);
        return (e ? e->F : 0.0f) > 1.5f;
    }
};

struct CheckForce final : Gate {
    bool Check(Board& b) override {
        Board::Entry* e = b.Find(BTTest::kForceKey, Board::T::Vec3);
        if (!e) return false;
        // Compares squared length, which spares a square root: 1e-10 stands for a length of 1e-5.
        return e->V[0] * e->V[0] + e->V[1] * e->V[1] + e->V[2] * e->V[2] >= 1e-10f;
    }
};

struct CoolDown final : Gate {
    // Passing has a side effect: it restarts the wait at once, before the child is evaluated or
    // ticked. Last starts at 0, so the first pass also needs game time above 0.5.
    bool Check(Board&) override {
        const float now = Engine::Time::GameTime();
        if (0.5f < now - Last) {
            Last = now;
            return true;
        }
        return false;
    }
    float Last = 0.0f;
};

struct Selector final : Node {
    bool Evaluate(Board& b) override {
        for (int8_t i = 0; i < static_cast<int8_t>(Count); ++i) {
            if (!Kids[i]->Evaluate(b)) continue;
            // The branch that loses its turn is cleared before the switch, so a Sequence in it
            // starts again from its first child.
            if (Active >= 0 && Active != i) Kids[Active]->Clear();
            Active = i;
            return true;
        }
        if (Active >= 0) Kids[Active]->Clear();
        Active = -1;
        return false;
    }
    R Tick(Board& b) override {
        if (Active < 0) return R::Failure;
        const R r = Kids[Active]->Tick(b);
        if (r != R::Failure) return r;
        // A failure counts as final only from the last child; with four children, index 3 gives
        // Failure and index 0 gives Running.
        return Active + 1 == Count ? R::Failure : R::Running;
    }
    void Clear() override {
        if (Active < 0) return;
        Kids[Active]->Clear();
        Active = -1;
    }
    int8_t Active = -1;
};

struct Sequence final : Node {
    bool Evaluate(Board& b) override {
        // Once started, only the current child is evaluated; if it can't run, the whole sequence
        // is abandoned.
        if (Active >= 0) {
            if (Kids[Active]->Evaluate(b)) return true;
            Kids[Active]->Clear();
            Active = -1;
            return false;
        }
        return Kids[0]->Evaluate(b);
    }
    R Tick(Board& b) override {
        if (Active < 0) Active = 0;
        switch (Kids[Active]->Tick(b)) {
            case R::Failure:
                Kids[Active]->Clear();
                Active = -1;
                return R::Failure;
            case R::Success:
                Kids[Active]->Clear();
                // The next child waits for the next update. Fresh children with periods 2, 3 and 4
                // therefore take 9 ticks: eight Running, then Success.
                if (++Active < Count) return R::Running;
                Active = -1;
                return R::Success;
            case R::Running:
                break;
        }
        return R::Running;
    }
    void Clear() override {
        Active = -1;
        Node::Clear();
    }
    int8_t Active = -1;
};

struct Parallel : Node {
    bool Evaluate(Board& b) override {
        bool any = false;
        for (uint8_t i = 0; i < Count; ++i) {
            // Every child is evaluated even after one has passed, because Tick reads all the flags
            // and stale ones would run the wrong children.
            On[i] = Kids[i]->Evaluate(b);
            any = any || On[i];
        }
        return any;
    }
    bool* On = nullptr;
};

struct UntilOneFailed final : Parallel {
    R Tick(Board& b) override {
        bool running = false;
        for (uint8_t i = 0; i < Count; ++i) {
            if (!On[i]) continue;
            const R r = Kids[i]->Tick(b);
            // Children after the failed one are not ticked in this update.
            if (r == R::Failure) return r;
            running = running || r == R::Running;
        }
        return running ? R::Running : R::Success;
    }
};

struct Endless final : Parallel {
    R Tick(Board& b) override {
        for (uint8_t i = 0; i < Count; ++i)
            if (On[i]) Kids[i]->Tick(b);
        // Child results are dropped, so this node never finishes by itself; it ends when a
        // higher-priority branch takes over.
        return R::Running;
    }
};

// Every node of one tree, its child lists and its blackboard: one heap block.
struct Tree {
    Tree() {
        // List order is priority. A passing cd interrupts hunt or wander, and wander is the
        // fallback, since c6 always evaluates true.
        Link(root, rootKids, {&flee, &cd, &far, &wander});
        Link(flee, fleeKids, {&fleePar});
        Link(fleePar, fleeParKids, {&c5, &force});
        Link(force, forceKids, {&c7});
        Link(cd, cdKids, {&c1});
        Link(far, farKids, {&hunt});
        Link(hunt, huntKids, {&h2, &h3, &h4});
        Link(wander, wanderKids, {&c6, &look});
        Link(look, lookKids, {&l2, &l3});
        fleePar.On = fleeOn.data();
        wander.On = wanderOn.data();
        board.Put(1004, Board::T::Float).F = 2.5f;
        Board::Entry& v = board.Put(1005, Board::T::Vec3);
        v.V[0] = 1.0f;
        v.V[1] = v.V[2] = 0.0f;
    }
    template <size_t N>
    static void Link(Node& parent, std::array<Node*, N>& kids, std::array<Node*, N> list) {
        // The pointers lead into this Tree's own members, so a Tree must stay at the address where
        // it was built.
        kids = list;
        parent.Kids = kids.data();
        parent.Count = static_cast<uint8_t>(N);
    }

    void Step(int step) {
        // True for steps 0 to 15, false for 16 to 47, then true again from 48.
        board.Put(BTTest::kFleeKey, Board::T::Bool).B = (step / 16) % 3 == 0;
        // Runs through 0 to 4, 24 steps each, so CheckFloat passes in steps 48 to 119 of every
        // 120.
        board.Put(BTTest::kDistanceKey, Board::T::Float).F = static_cast<float>((step / 24) % 5);
        Board::Entry& f = board.Put(BTTest::kForceKey, Board::T::Vec3);
        // Odd steps give length 1 and pass CheckForce; even steps give 0 and fail.
        f.V[0] = static_cast<float>(step % 2);
        f.V[1] = f.V[2] = 0.0f;
        if (root.Evaluate(board)) root.Tick(board);
    }

    Board board;
    Selector root;
    CheckBool flee;
    UntilOneFailed fleePar;
    Counting c5{5};
    CheckForce force;
    Counting c7{7};
    CoolDown cd;
    Counting c1{1};
    CheckFloat far;
    Sequence hunt;
    Counting h2{2}, h3{3}, h4{4};
    Endless wander;
    Counting c6{6};
    Sequence look;
    Counting l2{2}, l3{3};
    std::array<Node*, 4> rootKids{};
    std::array<Node*, 1> fleeKids{}, forceKids{}, cdKids{}, farKids{};
    std::array<Node*, 2> fleeParKids{}, wanderKids{}, lookKids{};
    std::array<Node*, 3> huntKids{};
    std::array<bool, 2> fleeOn{}, wanderOn{};
};

}  // namespace Floor
