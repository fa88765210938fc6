// The cost of one game frame in steady play with 100, 1,000 and 5,000 spawned enemies, against the
// cost of a bare Box2D step with the same bodies; and the same with 1,000 enemies packed into schools
// (a hundredth of the map area each), so that hundreds of contacts between creatures are live.
//
// Game frame: the frame loop with the physics subsystem and no rendering, at the fixed step, so
// each frame runs exactly one physics step: every component's physics step (each enemy's tree:
// steering, force composite, movement and rotation appliers, obstacle probes by ray cast), the
// simulation, pose write-back and contact callbacks, then the per-frame work (spawner timers,
// distance activation, tweens and animators, late frame, destroy queue) and the scheduler, as Main
// advances it. The scene is the shared enemy field (tests/support/EnemyField.h): real creature
// templates running the shipped tree assets, spread over a map whose area grows with the count,
// and the player roaming the map under a steering finger, eating the fish it meets (swallows,
// deaths, returns to the spawners' pools and the spawns that replace them are part of the frames;
// "eats" counts them over the timed frames).
//
// Bare step: b2World::Step on a world rebuilt from the field's bodies after its warm-up (same
// circles, positions, velocities, masses and damping; no components, no trees, no contact
// listener). With nothing pushing them the damped bodies would stop and fall asleep within a
// second, which would make the bare step cheaper than any step of real play; so before each step
// every body's velocity is set to its starting speed along a heading that turns at 1 rad/s (the
// bodies swim in circles a few units wide and the density stays that of the field).
//
// Floor: the bare step with, before it, the game's kind of per-creature work written by hand on the
// same bodies, as the least a frame of this game could cost: one update of an 18-node tree of plain
// structs (bench/FloorTree.h, one heap block per creature), the face-travel turn written through
// b2Body::SetTransform as the rotation applier writes it, and ray casts two units along the travel
// direction at the rate the game's creatures cast them on the same field (measured while the field
// warms up: "rays/creature/step").
//
// After the runs a table gives, per count, the three times, the frame against each, and the frame's
// cost per creature. Heap calls per frame
// (operator new and the C library's, as Box2D and SDL allocate through malloc) are counted over the
// timed frames (after the warm-up) and reported as "allocs/frame".

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/FloorTree.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/EnemyField.h"

namespace {

using Gobble::Test::BodySnapshot;
using Gobble::Test::EnemyField;
using Gobble::Test::EnemyFieldDesc;

constexpr float kDt = EnemyField::kDt;

// A shipped level gives each creature about 60 units² of map; packed, they get 0.6 (a fish's disc
// covers 0.28) and swim in each other's way: some 300 contacts touch in the game frame, twice that
// in the bare step, where nothing steers the bodies apart.
constexpr float kPackedAreaPerEnemy = 0.6f;

EnemyFieldDesc FieldDesc(int count, bool packed) {
    EnemyFieldDesc desc;
    desc.EnemyCount = count;
    if (packed) desc.AreaPerEnemy = kPackedAreaPerEnemy;
    desc.AssetRoot = GOBBLE_SOURCE_ASSETS;
    desc.FixtureRoot = GOBBLE_TEST_FIXTURES;
    desc.PlayerWeight = 50;  // the player roams the map eating fish; predators are too heavy
    return desc;
}

// Building a field of thousands of enemies takes far longer than the frames measured on it, and
// the benchmark library calls each benchmark more than once: the field of the last count asked for
// is kept (its play simply goes on), and the bodies of each field are kept as they were right
// after its warm-up, for the bare step.
class FieldCache {
public:
    // `key`: the count, negated for the packed field.
    EnemyField* Get(int key, std::string& error) {
        const int count = std::abs(key);
        if (_field && _count == key) return _field.get();
        Drop();
        _field = std::make_unique<EnemyField>();
        if (!_field->Build(FieldDesc(count, key < 0))) {
            error = _field->Error;
            Drop();
            return nullptr;
        }
        // The player roams and eats for a while: the swallow pool has grown. The creatures' ray
        // casts over these frames give the floor its rate.
        constexpr int kSwimFrames = 300;
        const uint64_t rays = Engine::Physics2D::RaycastCount();
        _field->Swim(kSwimFrames);
        _count = key;
        Record& record = _records[key];
        record.Bodies = EnemyField::SnapshotBodies();
        record.RaysPerCreatureStep = static_cast<double>(Engine::Physics2D::RaycastCount() - rays) /
                                     (static_cast<double>(kSwimFrames) * count);
        return _field.get();
    }
    // The bodies right after the warm-up, and the ray casts a creature made per step meanwhile.
    struct Record {
        std::vector<BodySnapshot> Bodies;
        double RaysPerCreatureStep = 0.0;
    };
    const Record* Snapshot(int key, std::string& error) {
        if (!_records.count(key) && !Get(key, error)) return nullptr;
        return &_records[key];
    }
    void Drop() {
        if (_field) _field->Close();
        _field.reset();
        _count = -1;
    }

private:
    std::unique_ptr<EnemyField> _field;
    int _count = -1;
    std::map<int, Record> _records;
};

FieldCache& Cache() {
    static FieldCache cache;
    return cache;
}

using Gobble::Test::EHeapCalls;

// Args: enemies, packed (1: schools packed close, hundreds of contacts live).
int FieldKey(const benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    return state.range(1) != 0 ? -count : count;
}

void BM_GameFrame(benchmark::State& state) {
    std::string error;
    EnemyField* field = Cache().Get(FieldKey(state), error);
    if (!field) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int weight = field->player->CurWeight;
    const size_t before = Gobble::Test::AllocationCount(EHeapCalls::All);
    for (auto _ : state) field->Swim(1);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(Gobble::Test::AllocationCount(EHeapCalls::All) - before) / frames;
    const int eats = (field->player->CurWeight - weight) / 2;  // a fish is worth 2
    state.counters["eats"] = eats;
    state.counters["active enemies"] = field->ActiveEnemies();
    state.counters["bodies"] = Engine::Physics2D::BodyCount();
    state.counters["touching"] = Engine::Physics2D::TouchingContactCount();
}
// Every benchmark here runs at these counts (enemies, packed).
void FieldArgs(benchmark::internal::Benchmark* b) {
    b->Args({100, 0})->Args({1000, 0})->Args({5000, 0})->Args({10000, 0})->Args({1000, 1});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GameFrame)->Apply(FieldArgs);

// The same bodies in a world of their own, built the way the engine builds its bodies. With
// `floorWork`, each creature does the floor's work before every step (see the top of the file);
// `raysPerStep` is how many ray casts a creature makes per step on average.
class BareWorld {
public:
    BareWorld(const std::vector<BodySnapshot>& bodies, bool floorWork, double raysPerStep)
        : _world(b2Vec2(0.0f, 0.0f)), _floorWork(floorWork), _raysPerStep(static_cast<float>(raysPerStep)) {
        _swimmers.reserve(bodies.size());
        for (const BodySnapshot& s : bodies) {
            b2BodyDef def;
            def.type = s.Dynamic ? b2_dynamicBody : b2_kinematicBody;
            def.position.Set(s.Position.x, s.Position.y);
            def.linearVelocity.Set(s.Velocity.x, s.Velocity.y);
            def.linearDamping = s.Drag;
            def.angularDamping = s.AngularDrag;
            def.fixedRotation = s.FreezeRotation;
            b2Body* body = _world.CreateBody(&def);
            for (const BodySnapshot::Circle& c : s.Circles) {
                // A fish being swallowed shrinks toward nothing. The engine builds no shape below
                // half the linear slop; Box2D would give such a disc a mass whose inverse
                // overflows, and the NaN centre of mass would spread through every contact.
                if (!(c.Radius >= 0.5f * b2_linearSlop)) continue;
                b2CircleShape circle;
                circle.m_p.Set(c.Center.x, c.Center.y);
                circle.m_radius = c.Radius;
                b2FixtureDef fd;
                fd.shape = &circle;
                fd.density = 1.0f;
                fd.friction = 0.4f;
                fd.isSensor = c.Sensor;
                body->CreateFixture(&fd);
            }
            if (s.Dynamic) {
                b2MassData md;
                body->GetMassData(&md);
                if (md.mass > 0.0f) md.I *= s.Mass / md.mass;
                md.mass = s.Mass;
                body->SetMassData(&md);
            }
            const float speed = glm::length(s.Velocity);
            Swimmer w{body, speed, speed > 0.0f ? std::atan2(s.Velocity.y, s.Velocity.x) : 0.0f};
            if (_floorWork && s.Dynamic) {
                w.Tree = std::make_unique<Floor::Tree>();
                // Spread the casts over the steps, as the creatures' probe timers are.
                w.RayDue = std::fmod(static_cast<float>(_swimmers.size()) * 0.618034f, 1.0f);
            }
            _swimmers.push_back(std::move(w));
        }
    }

    void Step() {
        if (_floorWork) Engine::Time::BeginFrame(kDt);  // the floor's cool-down reads game time
        for (size_t i = 0; i < _swimmers.size(); ++i) {
            Swimmer& s = _swimmers[i];
            if (s.Tree) s.Tree->Step(_step + static_cast<int>(i));
            if (s.Speed <= 0.0f) continue;
            s.Heading += kDt;  // 1 rad/s
            const b2Vec2 v(std::cos(s.Heading) * s.Speed, std::sin(s.Heading) * s.Speed);
            s.Body->SetLinearVelocity(v);
            if (!s.Tree) continue;
            // Face travel, eased as the rotation applier eases it (4 turns a second).
            const float angle = s.Body->GetAngle();
            const float target = std::atan2(v.y, v.x) - 1.5707963f;
            s.Body->SetTransform(s.Body->GetPosition(), angle + (target - angle) * (4.0f * kDt));
            s.RayDue += _raysPerStep;
            if (s.RayDue >= 1.0f) {
                s.RayDue -= 1.0f;
                Probe(s.Body, v);
            }
        }
        ++_step;
        _world.Step(kDt, 8, 3);  // the engine's default iterations
    }

    int TouchingContacts() const {
        int n = 0;
        for (const b2Contact* c = _world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
        return n;
    }
    int BodyCount() const { return _world.GetBodyCount(); }
    int ProbeHits() const { return _hits; }

private:
    struct Swimmer {
        b2Body* Body;
        float Speed;
        float Heading;
        std::unique_ptr<Floor::Tree> Tree;  // floor work only
        float RayDue = 0.0f;
    };

    // The nearest other body two units ahead, as the obstacle probe looks for one.
    void Probe(b2Body* self, b2Vec2 velocity) {
        struct Nearest final : b2RayCastCallback {
            b2Body* Self = nullptr;
            bool Hit = false;
            float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
                if (f->GetBody() == Self || f->IsSensor()) return -1.0f;
                Hit = true;
                return fraction;
            }
        } cb;
        cb.Self = self;
        const float len = velocity.Length();
        if (len <= 0.0f) return;
        const b2Vec2 from = self->GetPosition();
        const b2Vec2 to = from + (2.0f / len) * velocity;
        _world.RayCast(&cb, from, to);
        _hits += cb.Hit ? 1 : 0;
    }

    b2World _world;
    bool _floorWork;
    float _raysPerStep;
    int _step = 0;
    int _hits = 0;
    std::vector<Swimmer> _swimmers;
};

void RunBareWorld(benchmark::State& state, bool floorWork) {
    std::string error;
    const FieldCache::Record* record = Cache().Snapshot(FieldKey(state), error);
    if (!record) {
        state.SkipWithError(error.c_str());
        return;
    }
    BareWorld world(record->Bodies, floorWork, record->RaysPerCreatureStep);
    for (int i = 0; i < 10; ++i) world.Step();  // pairs found, buffers grown
    const size_t before = Gobble::Test::AllocationCount(EHeapCalls::All);
    for (auto _ : state) world.Step();
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] =
        static_cast<double>(Gobble::Test::AllocationCount(EHeapCalls::All) - before) / steps;
    state.counters["touching"] = world.TouchingContacts();
    state.counters["bodies"] = world.BodyCount();
    if (floorWork) {
        state.counters["rays/creature/step"] = record->RaysPerCreatureStep;
        benchmark::DoNotOptimize(world.ProbeHits());
    }
}

void BM_BareStep(benchmark::State& state) { RunBareWorld(state, false); }
BENCHMARK(BM_BareStep)->Apply(FieldArgs);

void BM_FloorStep(benchmark::State& state) { RunBareWorld(state, true); }
BENCHMARK(BM_FloorStep)->Apply(FieldArgs);

// Prints as usual and keeps each run's time per iteration, for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With --benchmark_repetitions the median stands for the runs.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            Entry& e = _times[r.run_name.function_name][r.run_name.args];
            if (median || !e.Median) e = {seconds, median};
        }
    }

    void PrintRatios() const {
        const auto frame = _times.find("BM_GameFrame");
        const auto bare = _times.find("BM_BareStep");
        const auto floor = _times.find("BM_FloorStep");
        if (frame == _times.end() || bare == _times.end() || floor == _times.end()) return;
        std::printf("\n%-14s %12s %12s %12s %10s %10s %14s\n", "enemies/packed", "game (us)", "bare (us)",
                    "floor (us)", "game/bare", "game/floor", "us/creature");
        for (const auto& [args, frameTime] : frame->second) {
            const auto b = bare->second.find(args);
            const auto f = floor->second.find(args);
            if (b == bare->second.end() || f == floor->second.end()) continue;
            if (b->second.Seconds <= 0.0 || f->second.Seconds <= 0.0) continue;
            const double count = std::atof(args.c_str());
            std::printf("%-14s %12.1f %12.1f %12.1f %10.2f %10.2f %14.3f\n", args.c_str(),
                        frameTime.Seconds * 1e6, b->second.Seconds * 1e6, f->second.Seconds * 1e6,
                        frameTime.Seconds / b->second.Seconds, frameTime.Seconds / f->second.Seconds,
                        count > 0 ? frameTime.Seconds * 1e6 / count : 0.0);
        }
    }

private:
    struct Entry {
        double Seconds = 0.0;
        bool Median = false;
    };
    std::map<std::string, std::map<std::string, Entry>> _times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Cache().Drop();
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
