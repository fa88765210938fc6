// Behaviour-tree costs: one update of a representative tree (a priority selector over parallels
// and sequences with blackboard checks and counting actions) over 100 to 10,000 trees, beside a
// hand-rolled floor of the same shape; and creating one tree from a loaded asset, with the heap one
// tree holds.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FloorTree.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/bt/BTTreeManager.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/RepresentativeTree.h"
#include "tests/support/TestNodes.h"

namespace {

// Drives two trees of the same shape, the engine's own and one built from plain structs, with the
// same inputs and measures what updating and creating each costs. Every timed update first
// advances the shared game clock by 0.02 s, then gives each tree its own step number, from which
// its inputs follow. In the struct version a step writes the blackboard, lets Evaluate walk down
// from the root to choose branches, and then lets Tick run them. Tick relies on the choices
// Evaluate stored in the nodes, so the order matters, and Clear resets a branch that is left.
std::shared_ptr<BT::TreeInfo> LoadRepresentative() {
    static bool ready = [] {
        BTTest::RegisterTestTypes();
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES);
        return true;
    }();
    (void)ready;
    return Engine::Resources::Load<BT::TreeInfo>("Trees/Representative");
}

// kIsRate divides the number of updates by the measured time and kInvert turns that over, giving
// seconds per update: 1,000 iterations over 100 trees in 5 ms come out as 5e-8, or 50 ns.
void ReportPerTree(benchmark::State& state, int count) {
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns/tree-update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Per-update cost of one tree, measured over `count` trees stepped in turn (as enemies are on one
// physics step); the reported time is per tree update.
void BM_TreeUpdate(benchmark::State& state) {
    auto asset = LoadRepresentative();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<BT::BTTree>> trees;
    trees.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        trees.push_back(BT::BTTreeManager::Instance().CreateTree(*asset));
        BTTest::ConfigureRepresentative(*trees.back());
    }
    // The clock is shared by the whole process, so without this a run would start at the time the
    // previous one reached.
    Engine::Time::Reset();
    int step = 0;
    for (auto _ : state) {
        Engine::Time::BeginFrame(0.02f);
        // Adding i shifts each tree along the input cycle, so neighbouring trees take different
        // branches within one frame.
        for (int i = 0; i < count; ++i) BTTest::Step(*trees[static_cast<size_t>(i)], step + i);
        ++step;
    }
    ReportPerTree(state, count);
}
BENCHMARK(BM_TreeUpdate)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor (bench/FloorTree.h): the same tree by hand, one heap block each.
void BM_TreeUpdateFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Floor::Tree>> trees;
    trees.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) trees.push_back(std::make_unique<Floor::Tree>());
    Engine::Time::Reset();
    int step = 0;
    for (auto _ : state) {
        Engine::Time::BeginFrame(0.02f);
        for (int i = 0; i < count; ++i) trees[static_cast<size_t>(i)]->Step(step + i);
        ++step;
    }
    ReportPerTree(state, count);
}
BENCHMARK(BM_TreeUpdateFloor)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Also the heap a live tree holds ("bytes/tree", as the allocator rounds its blocks), over 100 trees,
// and the heap calls one creation makes once the asset is prepared.
void BM_CreateTree(benchmark::State& state) {
    auto asset = LoadRepresentative();
    BT::BTTreeManager::Instance().CreateTree(*asset);  // prepares the asset
    const size_t calls = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All);
    for (auto _ : state) {
        // The tree dies at the end of each iteration, so the time covers destruction as well as
        // creation.
        auto tree = BT::BTTreeManager::Instance().CreateTree(*asset);
        benchmark::DoNotOptimize(tree.get());
    }
    // A creation after a tree of the same asset went away, as on a spawn after an eat.
    state.counters["heap calls/creation"] =
        static_cast<double>(Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All) - calls) /
        static_cast<double>(state.iterations());
    constexpr int kTrees = 100;
    std::vector<std::unique_ptr<BT::BTTree>> held;
    // Reserved before the baseline is read, so the vector's own storage stays out of the bytes per
    // tree.
    held.reserve(kTrees);
    // Spare blocks of earlier runs would hide the blocks these trees hold.
    BT::BTTreeManager::Instance().ReleaseSpares(*asset);
    const size_t before = Gobble::Test::LiveBytes();
    for (int i = 0; i < kTrees; ++i) held.push_back(BT::BTTreeManager::Instance().CreateTree(*asset));
    state.counters["bytes/tree"] = static_cast<double>(Gobble::Test::LiveBytes() - before) / kTrees;
}
BENCHMARK(BM_CreateTree)->Unit(benchmark::kMicrosecond);

// The same for the floor.
void BM_CreateTreeFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto tree = std::make_unique<Floor::Tree>();
        benchmark::DoNotOptimize(tree.get());
    }
    constexpr int kTrees = 100;
    std::vector<std::unique_ptr<Floor::Tree>> held;
    // As above, the pointer storage must exist before LiveBytes is first read.
    held.reserve(kTrees);
    const size_t before = Gobble::Test::LiveBytes();
    for (int i = 0; i < kTrees; ++i) held.push_back(std::make_unique<Floor::Tree>());
    state.counters["bytes/tree"] = static_cast<double>(Gobble::Test::LiveBytes() - before) / kTrees;
}
BENCHMARK(BM_CreateTreeFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
