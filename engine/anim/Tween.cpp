/*
 * Runs a pool of value animations and resolves the handles that steer them. A Create call fills a
 * pooled Record and returns a Tween holding its index and generation; each Update advances the
 * playing records, captures the start value once the delay is over, writes interpolated values
 * through Apply, and ends them in Finish. Handle calls look the record up through Get each time,
 * so a stale handle finds nothing. Record references last only until the pool grows, because
 * growth moves the records; indices and handles survive it.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

// One pooled tween. A value travels either through Read and Write on Target, or through CustomRead
// and CustomWrite; the plain pointers are looked at first.
struct TweenService::Record {
    // Starts at 1 because 0 marks the empty handle.
    uint32_t Generation = 1;
    bool Used = false;

    Handle<Object> Target;
    bool HasOwner = false;  // Target bounds the tween's life
    TweenRead Read = nullptr;
    TweenWrite Write = nullptr;
    std::function<void(float*)> CustomRead;
    std::function<void(const float*)> CustomWrite;

    int Components = 1;
    float FromValue[4] = {0, 0, 0, 0};
    float ToValue[4] = {0, 0, 0, 0};
    bool ExplicitFrom = false;
    // Stays set across Rewind and Restart, so a replay begins from the same start value instead of
    // reading the target again.
    bool Captured = false;

    float Duration = 0.0f;
    float Delay = 0.0f;
    // Counts the delay as well: with a Delay of 0.5, an Elapsed of 0.7 is 0.2 seconds into the
    // motion.
    float Elapsed = 0.0f;
    EEase Ease = EEase::Linear;
    int Loops = 1;
    ELoopType LoopType = ELoopType::Restart;
    bool AutoKill = true;
    bool Playing = true;
    bool Complete = false;
    // The Update pass the record was created in, or 0 when created outside one. Passes count up
    // from 2, so 0 does not hold a tween back.
    uint64_t BornPass = 0;
    std::function<void()> OnComplete;
};

TweenService::TweenService() { Reserve(64); }
TweenService::~TweenService() = default;

TweenService& TweenService::Instance() {
    static TweenService service;
    return service;
}

// Grows the pool and never shrinks it. Going from 64 to 128 pushes indices 127 down to 64, so the
// back of the free list, which Allocate takes next, is 64.
void TweenService::Reserve(size_t records) {
    if (_records.size() >= records) return;
    const size_t old = _records.size();
    _records.resize(records);
    _usedBits.resize((records + 63) / 64, 0);
    // The free list can't hold more entries than there are records, so with this room set aside
    // the push in Free needs no heap call.
    _free.reserve(records);
    // Lowest indices are handed out first.
    for (size_t i = records; i > old; --i) _free.push_back(static_cast<uint32_t>(i - 1));
}

// Turns a handle into its record, or null if the handle is empty, out of range, or from an earlier
// life of the slot.
TweenService::Record* TweenService::Get(const Tween& t) {
    if (t._generation == 0 || t._index >= _records.size()) return nullptr;
    Record& r = _records[t._index];
    return r.Used && r.Generation == t._generation ? &r : nullptr;
}

const TweenService::Record* TweenService::Get(const Tween& t) const {
    return const_cast<TweenService*>(this)->Get(t);
}

// Takes a free slot, doubling the pool when there is none, and hands back both the handle and the
// record. The pointer in `out` must not be kept past the next Allocate, which may move the
// records.
Tween TweenService::Allocate(Record*& out) {
    if (_free.empty()) Reserve(_records.size() * 2);
    const uint32_t index = _free.back();
    _free.pop_back();
    Record& r = _records[index];
    // The reset below would put the generation back to 1 and bring old handles to this slot back
    // to life, so it is carried over.
    const uint32_t generation = r.Generation;
    r = Record{};
    r.Generation = generation;
    r.Used = true;
    _usedBits[index / 64] |= uint64_t{1} << (index % 64);
    r.BornPass = _updating ? _pass : 0;
    ++_active;
    out = &r;
    return Tween(index, generation);
}

// Returns a record to the pool without running its completion. An unused record is left alone,
// which lets KillAll pass every slot and keeps an index from entering the free list twice.
void TweenService::Free(Record& r) {
    if (!r.Used) return;
    r.Used = false;
    // Advanced when a record is freed, so handles to its previous life resolve to nothing.
    if (++r.Generation == 0) r.Generation = 1;
    // Dropping the handle and callbacks now releases whatever the closures captured, rather than
    // holding it until the slot is used again.
    r.Target.Reset();
    r.CustomRead = nullptr;
    r.CustomWrite = nullptr;
    r.OnComplete = nullptr;
    --_active;
    const auto index = static_cast<uint32_t>(&r - _records.data());
    _usedBits[index / 64] &= ~(uint64_t{1} << (index % 64));
    _free.push_back(index);
}

// A tween without an owner has nothing to outlive and counts as alive until it ends or is killed.
bool TweenService::TargetAlive(const Record& r) const { return !r.HasOwner || r.Target.IsAlive(); }

// Fixes the start value. An explicit From wins over reading the target, but the record is marked
// captured either way.
void TweenService::Capture(Record& r) {
    if (!r.ExplicitFrom) {
        if (r.Read) {
            if (Object* o = r.Target.Get()) r.Read(*o, r.FromValue);
        } else if (r.CustomRead) {
            r.CustomRead(r.FromValue);
        }
    }
    r.Captured = true;
}

void TweenService::Apply(Record& r, float progress) {
    float v[4];
    const float e = Evaluate(r.Ease, progress);
    for (int i = 0; i < r.Components; ++i) v[i] = r.FromValue[i] + (r.ToValue[i] - r.FromValue[i]) * e;
    if (r.Write) {
        if (Object* o = r.Target.Get()) r.Write(*o, v);
    } else if (r.CustomWrite) {
        r.CustomWrite(v);
    }
}

// Writes the end of the last loop and runs the completion. The callback may kill, restart or
// create tweens; the record is looked up again afterwards.
void TweenService::Finish(Record& r) {
    // A tween completed during its delay has not read its start yet, and a Yoyo that ends reversed
    // needs it.
    if (!r.Captured) Capture(r);
    // An even number of Yoyo runs ends back at the start: 2 runs go out and return, 3 end at the
    // far side. The test for a positive count keeps endless tweens out, since -2 % 2 is also 0.
    const bool endsReversed = r.LoopType == ELoopType::Yoyo && r.Loops > 0 && r.Loops % 2 == 0;
    Apply(r, endsReversed ? 0.0f : 1.0f);
    // Set before the callback, so it sees a finished tween and a Restart from inside it can clear
    // the flag again.
    r.Complete = true;
    r.Playing = false;
    const uint32_t index = static_cast<uint32_t>(&r - _records.data());
    // Taken before the callback runs, as `r` may dangle afterwards if the pool grew.
    const Tween self(index, r.Generation);
    if (r.OnComplete) {
        // Moved out while it runs (the callback may replace it or free the record) and put back
        // unless that happened, so a tween played again keeps it; a copy could cost a heap call.
        std::function<void()> callback = std::move(r.OnComplete);
        // A moved-from std::function has an unspecified state; clearing it makes the emptiness
        // test below reliable.
        r.OnComplete = nullptr;
        callback();
        if (Record* again = Get(self); again && !again->OnComplete) again->OnComplete = std::move(callback);
    }
    // Frees only if this is still the same tween, auto-kill is on, and the callback did not
    // restart it, which would have cleared Complete.
    if (Record* again = Get(self); again && again->AutoKill && again->Complete) Free(*again);
}

template <class Visit>
void TweenService::ForEachUsed(Visit visit) {
    // The pool only grows; a visit may create, free or grow records. Each word of flags is read
    // again after every visit, so a record is visited exactly when it is in use as the walk reaches
    // it, in index order, as a walk over every record would.
    for (size_t w = 0; w < _usedBits.size(); ++w) {
        uint64_t bits = _usedBits[w];
        while (bits != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(bits));
            visit(w * 64 + bit);
            // Keeps only the bits above the one just visited: after bit 3 the mask starts at bit
            // 4. Bit 63 is handled apart because shifting a 64-bit value by 64 is undefined.
            bits = bit == 63 ? 0 : _usedBits[w] & (~uint64_t{0} << (bit + 1));
        }
    }
}

// Moves every playing tween on by dt. The new pass number is what Allocate stamps on tweens born
// in a callback, so they are skipped until the next call.
void TweenService::Update(float dt) {
    const uint64_t pass = ++_pass;
    _updating = true;
    ForEachUsed([&](size_t i) {
        Record& r = _records[i];
        if (!r.Playing || r.BornPass == pass) return;
        if (!TargetAlive(r)) {
            Free(r);
            return;
        }
        r.Elapsed += dt;
        if (r.Elapsed < r.Delay) return;
        if (!r.Captured) Capture(r);
        const float t = r.Elapsed - r.Delay;
        // Avoids dividing by zero below. A tween with no duration ends on its first update past
        // the delay, even when set to loop forever.
        if (r.Duration <= 0.0f) {
            Finish(_records[i]);
            return;
        }
        // Whole runs completed so far. With a Duration of 0.5 and t at 1.2 this is 2, and the
        // progress below is (1.2 - 1.0) / 0.5 = 0.4; with 3 loops the tween finishes once t
        // reaches 1.5.
        const float loopsDone = std::floor(t / r.Duration);
        if (r.Loops >= 0 && loopsDone >= static_cast<float>(std::max(r.Loops, 1))) {
            Finish(_records[i]);
            return;
        }
        float progress = (t - loopsDone * r.Duration) / r.Duration;
        // Odd runs play backwards: at t = 0.7 in the example one run is done, and a progress of
        // 0.4 becomes 0.6.
        if (r.LoopType == ELoopType::Yoyo && static_cast<int64_t>(loopsDone) % 2 == 1)
            progress = 1.0f - progress;
        Apply(r, progress);
    });
    _updating = false;
}

// Typed form: `read` and `write` must match the real type of `target`, since they cast to it.
// `end` is copied at once and must hold as many floats as the clamped component count.
Tween TweenService::Create(Object& target, int components, TweenRead read, TweenWrite write, const float* end,
                           float duration) {
    Record* r = nullptr;
    Tween t = Allocate(r);
    r->Target = Handle<Object>(&target);
    r->HasOwner = true;
    r->Read = read;
    r->Write = write;
    r->Components = std::clamp(components, 1, 4);
    std::copy(end, end + r->Components, r->ToValue);
    r->Duration = std::max(duration, 0.0f);
    return t;
}

// Accessor form. With a null owner the tween runs until it finishes or is killed, so whatever the
// closures refer to must last that long.
Tween TweenService::Create(std::function<void(float*)> read, std::function<void(const float*)> write,
                           int components, const float* end, float duration, Object* owner) {
    Record* r = nullptr;
    Tween t = Allocate(r);
    if (owner) {
        r->Target = Handle<Object>(owner);
        r->HasOwner = true;
    }
    r->CustomRead = std::move(read);
    r->CustomWrite = std::move(write);
    r->Components = std::clamp(components, 1, 4);
    std::copy(end, end + r->Components, r->ToValue);
    r->Duration = std::max(duration, 0.0f);
    return t;
}

// Includes accessor tweens whose owner is `target`, and returns how many were killed. With
// `complete` set, a tween that a completion creates on the same target is killed too if its index
// lies further on in the walk.
int TweenService::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // By index: a completion run by Kill(true) may grow the pool.
    ForEachUsed([&](size_t i) {
        const Record& r = _records[i];
        if (!r.HasOwner || r.Target.Get() != target) return;
        Tween(static_cast<uint32_t>(i), r.Generation).Kill(complete);
        ++killed;
    });
    return killed;
}

// Ends everything where it stands; no completion runs.
void TweenService::KillAll() {
    for (auto& r : _records) Free(r);
}

// ---- Tween handle ----

bool Tween::IsActive() const { return TweenService::Instance().Get(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* r = TweenService::Instance().Get(*this);
    return r && r->Playing;
}

bool Tween::IsComplete() const {
    const auto* r = TweenService::Instance().Get(*this);
    return r && r->Complete;
}

Tween& Tween::SetEase(EEase ease) {
    if (auto* r = TweenService::Instance().Get(*this)) r->Ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = TweenService::Instance().Get(*this)) r->Delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, ELoopType type) {
    if (auto* r = TweenService::Instance().Get(*this)) {
        // Zero is taken as a single run; negative counts pass through and mean endless.
        r->Loops = loops == 0 ? 1 : loops;
        r->LoopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* r = TweenService::Instance().Get(*this)) r->AutoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = TweenService::Instance().Get(*this)) r->OnComplete = std::move(callback);
    return *this;
}

// Stores the start and turns off reading it from the target. Components past `n` keep what the
// record held, zero on a fresh one, so a From(float) on a three-component tween sets only x.
void TweenService::SetFrom(const Tween& t, const float* v, int n) {
    Record* r = Get(t);
    if (!r) return;
    std::copy(v, v + std::min(n, 4), r->FromValue);
    r->ExplicitFrom = true;
}

Tween& Tween::From(float v) {
    TweenService::Instance().SetFrom(*this, &v, 1);
    return *this;
}
Tween& Tween::From(glm::vec2 v) {
    TweenService::Instance().SetFrom(*this, &v.x, 2);
    return *this;
}
Tween& Tween::From(glm::vec3 v) {
    TweenService::Instance().SetFrom(*this, &v.x, 3);
    return *this;
}
Tween& Tween::From(Color v) {
    const float a[4] = {v.R, v.G, v.B, v.A};
    TweenService::Instance().SetFrom(*this, a, 4);
    return *this;
}

void Tween::Kill(bool complete) {
    auto& s = TweenService::Instance();
    auto* r = s.Get(*this);
    if (!r) return;
    if (complete && !r->Complete && s.TargetAlive(*r)) {
        // Forces Finish to free the record even if auto-kill was off. The second lookup below
        // catches a callback that restarted the tween or turned auto-kill off.
        r->AutoKill = true;
        s.Finish(*r);
        if (auto* again = s.Get(*this)) s.Free(*again);
        return;
    }
    s.Free(*r);
}

// Does nothing on a tween already complete, so its callback isn't run twice. If the target is
// gone, the record is freed without a completion.
void Tween::Complete() {
    auto& s = TweenService::Instance();
    auto* r = s.Get(*this);
    if (!r || r->Complete) return;
    if (!s.TargetAlive(*r)) {
        s.Free(*r);
        return;
    }
    s.Finish(*r);
}

void Tween::Rewind() {
    auto& s = TweenService::Instance();
    auto* r = s.Get(*this);
    if (!r) return;
    // Before the start is known there is nothing to go back to, and applying would write the zeros
    // of a fresh record.
    if ((r->Captured || r->ExplicitFrom) && s.TargetAlive(*r)) s.Apply(*r, 0.0f);
    r->Elapsed = 0.0f;
    r->Playing = false;
    r->Complete = false;
}

// Rewind has to come first: Play ignores a tween whose Complete flag is still set.
void Tween::Restart() {
    Rewind();
    Play();
}

void Tween::Pause() {
    if (auto* r = TweenService::Instance().Get(*this)) r->Playing = false;
}

void Tween::Play() {
    if (auto* r = TweenService::Instance().Get(*this); r && !r->Complete) r->Playing = true;
}

float Tween::Elapsed() const {
    const auto* r = TweenService::Instance().Get(*this);
    return r ? r->Elapsed : 0.0f;
}

float Tween::Duration() const {
    const auto* r = TweenService::Instance().Get(*this);
    return r ? r->Duration : 0.0f;
}

// ---- core targets ----

namespace Tweens {

namespace {
// Views the vector as three consecutive floats. The pointer is good only while the vector lives,
// which is enough because Create copies the values before it returns.
const float* Data(const glm::vec3& v) { return &v.x; }
}  // namespace

// The lambdas capture nothing, so they convert to plain function pointers. Their casts hold
// because the target passed in is a Transform.
Tween Scale(Transform& t, glm::vec3 end, float duration) {
    return TweenService::Instance().Create(
        t, 3,
        [](const Object& o, float* out) {
            const glm::vec3& s = static_cast<const Transform&>(o).LocalScale();
            out[0] = s.x, out[1] = s.y, out[2] = s.z;
        },
        [](Object& o, const float* v) {
            static_cast<Transform&>(o).SetLocalScale({v[0], v[1], v[2]});
        },
        Data(end), duration);
}

Tween LocalMove(Transform& t, glm::vec3 end, float duration) {
    return TweenService::Instance().Create(
        t, 3,
        [](const Object& o, float* out) {
            const glm::vec3& p = static_cast<const Transform&>(o).LocalPosition();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        },
        [](Object& o, const float* v) {
            static_cast<Transform&>(o).SetLocalPosition({v[0], v[1], v[2]});
        },
        Data(end), duration);
}

Tween Move(Transform& t, glm::vec3 worldEnd, float duration) {
    return TweenService::Instance().Create(
        t, 3,
        [](const Object& o, float* out) {
            const glm::vec3 p = static_cast<const Transform&>(o).Position();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        },
        [](Object& o, const float* v) {
            static_cast<Transform&>(o).SetPosition({v[0], v[1], v[2]});
        },
        Data(worldEnd), duration);
}

// Interpolates the raw degrees and does not look for the shorter way round: from 350 to 10 it
// turns back through 180.
Tween Rotate(Transform& t, float degreesEnd, float duration) {
    return TweenService::Instance().Create(
        t, 1, [](const Object& o, float* out) { out[0] = static_cast<const Transform&>(o).LocalAngle(); },
        [](Object& o, const float* v) { static_cast<Transform&>(o).SetLocalAngle(v[0]); }, &degreesEnd,
        duration);
}

// An empty getter gives a start of 0 and an empty setter is skipped, so either may be left out.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
         Object* owner) {
    return TweenService::Instance().Create(
        [get = std::move(get)](float* out) { out[0] = get ? get() : 0.0f; },
        [set = std::move(set)](const float* v) {
            if (set) set(v[0]);
        },
        1, &end, duration, owner);
}

Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration,
         Object* owner) {
    return TweenService::Instance().Create(
        [get = std::move(get)](float* out) {
            const glm::vec2 v = get ? get() : glm::vec2(0.0f);
            out[0] = v.x, out[1] = v.y;
        },
        [set = std::move(set)](const float* v) {
            if (set) set({v[0], v[1]});
        },
        2, &end.x, duration, owner);
}

Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration,
         Object* owner) {
    return TweenService::Instance().Create(
        [get = std::move(get)](float* out) {
            const glm::vec3 v = get ? get() : glm::vec3(0.0f);
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
        },
        [set = std::move(set)](const float* v) {
            if (set) set({v[0], v[1], v[2]});
        },
        3, &end.x, duration, owner);
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
         Object* owner) {
    // Lays the channels out in the order the two accessors below use: R, G, B, A.
    const float e[4] = {end.R, end.G, end.B, end.A};
    return TweenService::Instance().Create(
        [get = std::move(get)](float* out) {
            // Without a getter the start is white, not zero as in the other forms.
            const Color c = get ? get() : Color::White();
            out[0] = c.R, out[1] = c.G, out[2] = c.B, out[3] = c.A;
        },
        [set = std::move(set)](const float* v) {
            if (set) set(Color(v[0], v[1], v[2], v[3]));
        },
        4, e, duration, owner);
}

}  // namespace Tweens

}  // namespace Engine
