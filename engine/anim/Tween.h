#pragma once
// The tween service: values eased from a start to an end over a duration, written to a target every
// frame. Targets are held by weak handle: when the target object is gone the tween dies quietly,
// without its completion. Records are pooled, so steady play allocates nothing per frame.
//
// A tween starts counting at the next TweenService::Update (the frame's animate phase). After its
// delay it reads the target's current value as the start (unless From() gave one), then eases toward
// the end. When its last loop ends it writes the end value, runs OnComplete and, with auto-kill (the
// default), frees its record; the Tween handle then reports inactive. Kill() stops a tween where it
// is without completing it.
//
//   Tween t = Tweens::Scale(panel.GetTransform(), glm::vec3(1), 0.3f).SetEase(EEase::OutBack);
//   t.OnComplete([this] { _popped = true; });

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Transform;

enum class ELoopType { Restart, Yoyo };

// A weak handle to a tween record. Default-constructed and finished tweens are inactive; every
// operation on an inactive handle does nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    // Reached its end (only observable on tweens without auto-kill; others are freed at once).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(EEase ease);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever (never completes); 1 is a single run.
    Tween& SetLoops(int loops, ELoopType type = ELoopType::Restart);
    // false keeps the record after completion, so it can be rewound and restarted.
    Tween& SetAutoKill(bool autoKill);
    // Replaces the completion callback.
    Tween& OnComplete(std::function<void()> callback);
    // An explicit start value (components as for the tween's kind: 1, 2, 3 or 4 floats).
    Tween& From(float v);
    Tween& From(glm::vec2 v);
    Tween& From(glm::vec3 v);
    Tween& From(Color v);

    // Stops the tween; with complete = true it first jumps to the end and runs its completion.
    void Kill(bool complete = false);
    // Jumps to the end value and completes (same as Kill(true) unless auto-kill is off).
    void Complete();
    // Back to the start value and paused; the delay will run again.
    void Rewind();
    // Rewind and play.
    void Restart();
    void Pause();
    void Play();

    // Seconds advanced since the last (re)start, the delay included.
    float Elapsed() const;
    float Duration() const;

    friend bool operator==(const Tween& a, const Tween& b) = default;

private:
    friend class TweenService;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0: the empty handle
};

// Reads or writes a target's value as up to four floats. Plain function pointers so that typed
// tweens on engine objects need no allocation.
using TweenRead = void (*)(const Object& target, float* out);
using TweenWrite = void (*)(Object& target, const float* value);

class TweenService {
public:
    static TweenService& Instance();

    // Advances every playing tween by dt seconds; completions run here. Tweens created while this
    // runs start advancing on the next call.
    void Update(float dt);

    // A tween of `components` floats (1 to 4) on `target`, from its current value to `end`.
    Tween Create(Object& target, int components, TweenRead read, TweenWrite write, const float* end,
                 float duration);
    // A tween through caller-supplied accessors. `owner`, when given, bounds its life: the tween dies
    // quietly with it.
    Tween Create(std::function<void(float*)> read, std::function<void(const float*)> write, int components,
                 const float* end, float duration, Object* owner);

    // Stops every tween on `target` (not the generic ones without owner).
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll();
    size_t ActiveCount() const { return _active; }
    // Grows the pool ahead of play.
    void Reserve(size_t records);

private:
    friend class Tween;
    struct Record;
    TweenService();
    ~TweenService();
    Record* Get(const Tween& t);
    const Record* Get(const Tween& t) const;
    Tween Allocate(Record*& out);
    void Free(Record& r);
    void Apply(Record& r, float progress);
    void Capture(Record& r);
    bool TargetAlive(const Record& r) const;
    void Finish(Record& r);
    void SetFrom(const Tween& t, const float* v, int n);

    // Calls visit(index) for every record in use, in index order (see the definition).
    template <class Visit>
    void ForEachUsed(Visit visit);

    std::vector<Record> _records;
    // One bit per record, set while it is in use: the update walks these rather than every
    // record, most of which sit unused once a crowd's fade-ins are over.
    std::vector<uint64_t> _usedBits;
    std::vector<uint32_t> _free;
    size_t _active = 0;
    uint64_t _pass = 1;  // advanced on each Update; records stamped with it wait for the next one
    bool _updating = false;
};

// Tweens on core objects, and the generic getter/setter form.
namespace Tweens {

Tween Scale(Transform& t, glm::vec3 end, float duration);
Tween LocalMove(Transform& t, glm::vec3 end, float duration);
Tween Move(Transform& t, glm::vec3 worldEnd, float duration);
// Local rotation about z, in degrees.
Tween Rotate(Transform& t, float degreesEnd, float duration);

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
         Object* owner = nullptr);
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration,
         Object* owner = nullptr);
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration,
         Object* owner = nullptr);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
         Object* owner = nullptr);

}  // namespace Tweens

}  // namespace Engine
