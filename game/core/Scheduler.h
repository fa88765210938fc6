#pragma once
// The game's timer service: callbacks after a number of frames, after some seconds of game time,
// or once every frame. Main advances it once per frame; nothing else does.
//
// Timer passes walk from the newest timer to the oldest, so timers due in the same step fire newest
// first, and a timer added by a callback is first tested in the next step. A timer fires at most
// once per step; a repeating timer moves its due time on by its interval from the previous due time,
// so after a long frame it fires on each following step until it has caught up with the clock.
// The per-frame pass walks forward over the live list: an updator added during it runs in the same
// pass, and removing one makes the one after it miss that pass.
//
// A callback that throws ends the step; its timer stays registered and is tried again next step.

#include <cstdint>
#include <vector>

#include "game/core/Callback.h"

// No arguments; equal when it calls the same function on the same object.
using OnScheduler = Extend::Event::Callback<>;

class Scheduler final {
public:
    struct FrameScheduler {
        uint32_t ID = 0;
        uint32_t Frame = 0;      // interval in frames
        uint32_t RealFrame = 0;  // due when the frame counter reaches this
        bool IsLoop = false;
        OnScheduler Callback;
    };

    struct TimeScheduler {
        uint32_t ID = 0;
        float RealTime = 0.0f;  // due when game time reaches this
        float Time = 0.0f;      // interval in seconds
        bool IsLoop = false;
        OnScheduler Callback;
    };

    static Scheduler& Instance();

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Update();

    // No duplicate test: the same callback may be added several times.
    void AddFrame(uint32_t frame, bool loop, const OnScheduler& callback);
    // Removes the first frame timer with an equal callback.
    void RemoveFrame(const OnScheduler& callback);

    // Does nothing while an equal timer (same callback, interval and loop flag) is registered, so a
    // pending timer keeps its first due time. Restart a timer with RemoveTimer, then AddTimer.
    void AddTimer(float time, bool loop, const OnScheduler& callback);
    bool IsAddTimer(float time, bool loop, const OnScheduler& callback) const;
    // Removes the first time timer with an equal callback (only one, even if several match).
    void RemoveTimer(const OnScheduler& callback);

    // The same callback may be added twice and is then called twice per frame.
    void AddUpdator(const OnScheduler& callback);
    // Removes the first equal entry.
    void RemoveUpdator(const OnScheduler& callback);

    const std::vector<FrameScheduler>& FrameTimers() const { return _frameDelegates; }
    const std::vector<TimeScheduler>& TimeTimers() const { return _timeSchedulers; }
    const std::vector<OnScheduler>& Updators() const { return _updateScheduler; }
    uint32_t CurFrame() const { return _curFrame; }

private:
    // Room for every timer the game keeps at once (a button's cool-down, the HUD's offer, the
    // skills), so that a timer started in play never grows a list.
    static constexpr size_t InitialCapacity = 64;
    Scheduler() {
        _frameDelegates.reserve(InitialCapacity);
        _timeSchedulers.reserve(InitialCapacity);
        _updateScheduler.reserve(InitialCapacity);
    }
    // Tests build their own instances through this.
    friend struct SchedulerTestAccess;

    void FramePass();
    void TimePass();
    void UpdatorPass();

    std::vector<FrameScheduler> _frameDelegates;
    std::vector<TimeScheduler> _timeSchedulers;
    std::vector<OnScheduler> _updateScheduler;
    uint32_t _curFrame = 0;
    uint32_t _curAllotID = 0;  // shared by frame and time timers
};
