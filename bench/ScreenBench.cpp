// The drawing of one 1280x720 frame of each screen of the real game by the software renderer, as a
// headless run draws it: the menu, a level in play and the win screen. The game boots as the
// program wires it (every subsystem, the shipped assets, a seeded fixed-step run with the bot playing),
// plays until the screen shows and settles, and then the same frame is drawn over and over: the
// world pass, the canvases and the flush, without advancing play. Texts, images and sprites are
// those of that moment, so whatever a frame redoes for an unchanged screen shows in its time.
//
// The frame budget is 8 ms per screen; a table at the end gives each screen's time against it.
// Each screen also counts the heap calls of a frame drawn again, which should be none.
// Then the heap calls per frame of real level play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UISystem.h"
#include "game/main/AutoPlay.h"
#include "game/main/GameTypes.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kBudgetMs = 8.0;

enum class EScreen { Other, Menu, Level, Win };

// One run of the game, advanced only forwards: the screens are reached in the order they come.
class GameRun {
public:
    bool Start(std::string& error) {
        if (_started) return _ok;
        _started = true;
        Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
        opt.Headless = true;
        opt.Autoplay = true;
        opt.FixedDt = kDt;
        opt.Seed = 3;
        _dataDir = std::make_unique<Gobble::Test::TempDir>();
        opt.DataDir = _dataDir->Str();
        Engine::DataPaths::SetDataDir(opt.DataDir);
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        Engine::Random::SetReproducible(true);
        Engine::Random::Seed(*opt.Seed);
        Engine::Time::Reset();
        Boot(opt);
        if (!Engine::SceneManager::LoadScene(opt.Scene)) {
            _error = "the game did not start";
            error = _error;
            return _ok = false;
        }
        return _ok = true;
    }

    // Plays until `screen` shows, then `settle` frames more (still showing), so that its opening
    // tweens have run and its texts are laid out.
    bool ReachScreen(EScreen screen, int settle, std::string& error) {
        if (!_ok) {
            error = _error.empty() ? "the game did not start" : _error;
            return false;
        }
        if (_reached == screen && Showing() == screen) return true;  // a repetition: draw it again
        constexpr int kMaxFrames = 5000;
        int shown = 0;
        for (int i = 0; i < kMaxFrames; ++i) {
            if (Showing() == screen && ++shown > settle) {
                _reached = screen;
                return true;
            }
            Engine::Application::RunFrame(kDt);
        }
        error = "the screen did not show within " + std::to_string(kMaxFrames) + " frames";
        return false;
    }

    // Draws the frame as it stands.
    static void Draw() {
        Engine::RenderSystem* rs = Engine::RenderSystem::Installed();
        rs->SetDrawOnlyCapturedFrames(false);
        rs->RenderFrame();
        rs->SetDrawOnlyCapturedFrames(true);
    }

    void Close() {
        if (!_started) return;
        Engine::World::Clear();
        _dataDir.reset();
        _started = false;
    }

    // A level in play: its view shows and the level runs (not loading, not won, not paused).
    static bool InLevel() { return Showing() == EScreen::Level && GameLogic::LevelContext::IsPlaying(); }

private:
    // The program's wiring of subsystems and types, for a headless run with the bot.
    static void Boot(const Engine::LaunchOptions& opt) {
        Engine::RegisterCoreTypes();
        Engine::InputSystem::Install(opt);
        Engine::RegisterRenderTypes();
        Engine::RegisterAnimTypes();
        Engine::RegisterUITypes();
        Engine::UISystem::Install();
        Engine::AnimSystem::Install();
        Engine::Physics2D::RegisterTypes();
        Engine::Physics2D::Install();
        Engine::RegisterAudioTypes();
        Engine::AudioSystem::Install(Engine::AudioDesc{.Headless = true});
        GameLogic::RegisterAllTypes();
        Engine::RenderSystem::Install(opt);
        GameLogic::AutoPlay::Install();
    }

    static EScreen Showing() {
        const UIManager& ui = UIManager::Instance();
        // The loading view covers whatever shows under it (the menu while the first level loads).
        if (ui.IsTheUIShowing("LoadingUI")) return EScreen::Other;
        if (ui.IsTheUIShowing("GameWinUI")) return EScreen::Win;
        if (ui.IsTheUIShowing("MenuUI")) return EScreen::Menu;
        return EScreen::Level;
    }

    std::unique_ptr<Gobble::Test::TempDir> _dataDir;
    EScreen _reached = EScreen::Other;
    bool _started = false;
    bool _ok = false;
    std::string _error;
};

GameRun& Run() {
    static GameRun run;
    return run;
}

void BM_ScreenFrame(benchmark::State& state, EScreen screen, int settle) {
    std::string error;
    if (!Run().Start(error) || !Run().ReachScreen(screen, settle, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameRun::Draw();  // anything drawn for the first time is made now
    GameRun::Draw();  // and what is drawn again the same way is prepared for that
    const size_t calls = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All);
    for (auto _ : state) GameRun::Draw();
    const size_t drawn = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All) - calls;
    state.counters["budget ms"] = kBudgetMs;
    // Drawing an unchanged screen again allocates nothing, in our code or the backend's.
    state.counters["heap calls/frame"] =
        static_cast<double>(drawn) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The menu right after it opens; a level 300 frames into play; the win screen once it has opened.
BENCHMARK_CAPTURE(BM_ScreenFrame, menu, EScreen::Menu, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, level, EScreen::Level, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, win, EScreen::Win, 30)->Unit(benchmark::kMillisecond);

// Heap calls in real play: the bot plays on from where the screens left it (levels, their spawns,
// eats, growth, wins and the level changes between them) for `frames` frames; the calls of frames
// that start and end in level play are counted (a level's loading, its win and the menus are left
// out).
void BM_RealPlayHeapCalls(benchmark::State& state) {
    std::string error;
    if (!Run().Start(error) || !Run().ReachScreen(EScreen::Level, 10, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto frames = static_cast<int>(state.range(0));
    size_t calls = 0, worst = 0;
    int playFrames = 0, framesWithCalls = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            const bool playing = Run().InLevel();
            const size_t before = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All);
            Engine::Application::RunFrame(kDt);
            const size_t n = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All) - before;
            if (!playing || !Run().InLevel()) continue;
            ++playFrames;
            calls += n;
            worst = std::max(worst, n);
            framesWithCalls += n > 0 ? 1 : 0;
        }
    }
    state.counters["heap calls/frame"] = playFrames ? static_cast<double>(calls) / playFrames : 0.0;
    state.counters["worst frame"] = static_cast<double>(worst);
    state.counters["frames with calls"] = framesWithCalls;
    state.counters["play frames"] = playFrames;
}
BENCHMARK(BM_RealPlayHeapCalls)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints as usual and then each screen's time against the budget.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_name.function_name.rfind("BM_ScreenFrame", 0) != 0) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            Entry& e = _times[r.run_name.function_name];
            if (median || !e.Median) e = {ms, median};
        }
    }

    void PrintBudget() const {
        if (_times.empty()) return;
        std::printf("\n%-24s %10s %10s %8s\n", "screen", "frame (ms)", "budget", "ratio");
        for (const auto& [name, e] : _times)
            std::printf("%-24s %10.2f %10.1f %8.2f\n", name.c_str(), e.Ms, kBudgetMs, e.Ms / kBudgetMs);
    }

private:
    struct Entry {
        double Ms = 0.0;
        bool Median = false;
    };
    std::map<std::string, Entry> _times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintBudget();
    Run().Close();
    benchmark::Shutdown();
    return 0;
}
