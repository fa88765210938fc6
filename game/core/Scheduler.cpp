/*
 * Runs three lists of callbacks in a fixed order on each Update: frame timers, then game-time
 * timers, then updators. Callbacks may add to or remove from these same lists while a pass walks
 * them, so a pass calls a copy of the entry, and the two timer passes find the live record again
 * by ID afterwards. Adds and removes act on the lists at once, even in the middle of a pass.
 */
#include "game/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace {

// The record with this id, looked for at `hint` first (where it usually still is), or nullptr when a
// callback removed it.
template <class Record>
Record* FindById(std::vector<Record>& list, size_t hint, uint32_t id) {
    // New records go to the back, so an index shifts only when an earlier record is erased; the
    // linear search covers that case.
    if (hint < list.size() && list[hint].ID == id) return &list[hint];
    auto it = std::find_if(list.begin(), list.end(), [id](const Record& r) { return r.ID == id; });
    return it == list.end() ? nullptr : &*it;
}

template <class Record>
void EraseById(std::vector<Record>& list, size_t hint, uint32_t id) {
    if (Record* r = FindById(list, hint, id)) list.erase(list.begin() + (r - list.data()));
}

template <class Record>
void EraseFirst(std::vector<Record>& list, const OnScheduler& callback) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.Callback == callback; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

Scheduler& Scheduler::Instance() {
    static Scheduler instance;
    return instance;
}

void Scheduler::Update() {
    // Counted before the passes: a timer added with frame 1 while the counter is 10 is due at 11,
    // so the next Update fires it.
    ++_curFrame;
    FramePass();
    TimePass();
    UpdatorPass();
}

void Scheduler::FramePass() {
    // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0 and
    // an empty list is skipped.
    for (size_t i = _frameDelegates.size(); i-- > 0;) {
        if (i >= _frameDelegates.size()) continue;        // callbacks removed some
        const FrameScheduler timer = _frameDelegates[i];  // a copy: callbacks may reallocate the list
        if (timer.RealFrame > _curFrame) continue;
        timer.Callback();
        if (timer.IsLoop) {
            // Looked up again because the callback may have removed its own timer. An interval of
            // 3 added at frame 10 is due at 13, 16 and 19.
            if (FrameScheduler* r = FindById(_frameDelegates, i, timer.ID)) r->RealFrame += r->Frame;
        } else {
            EraseById(_frameDelegates, i, timer.ID);
        }
    }
}

void Scheduler::TimePass() {
    for (size_t i = _timeSchedulers.size(); i-- > 0;) {
        if (i >= _timeSchedulers.size()) continue;
        const TimeScheduler timer = _timeSchedulers[i];
        if (timer.RealTime > Engine::Time::GameTime()) continue;
        timer.Callback();
        if (timer.IsLoop) {
            // With an interval of 0.5 due at 2.0 and a step landing on 2.7, the next due time is
            // 2.5, not 3.2.
            if (TimeScheduler* r = FindById(_timeSchedulers, i, timer.ID)) r->RealTime += r->Time;
        } else {
            EraseById(_timeSchedulers, i, timer.ID);
        }
    }
}

void Scheduler::UpdatorPass() {
    for (size_t i = 0; i < _updateScheduler.size(); ++i) {
        const OnScheduler callback = _updateScheduler[i];
        callback();
    }
}

void Scheduler::AddFrame(uint32_t frame, bool loop, const OnScheduler& callback) {
    // An empty callback could never be called nor removed; it is not stored.
    if (!callback) return;
    ++_curAllotID;
    _frameDelegates.push_back({_curAllotID, frame, _curFrame + frame, loop, callback});
}

void Scheduler::RemoveFrame(const OnScheduler& callback) { EraseFirst(_frameDelegates, callback); }

void Scheduler::AddTimer(float time, bool loop, const OnScheduler& callback) {
    if (!callback || IsAddTimer(time, loop, callback)) return;
    ++_curAllotID;
    _timeSchedulers.push_back({_curAllotID, Engine::Time::GameTime() + time, time, loop, callback});
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) const {
    return std::any_of(_timeSchedulers.begin(), _timeSchedulers.end(), [&](const TimeScheduler& t) {
        // The exact float comparison works because Time keeps the argument of AddTimer unchanged.
        return t.Callback == callback && t.Time == time && t.IsLoop == loop;
    });
}

void Scheduler::RemoveTimer(const OnScheduler& callback) {
    if (!callback) return;
    EraseFirst(_timeSchedulers, callback);
}

void Scheduler::AddUpdator(const OnScheduler& callback) {
    if (callback) _updateScheduler.push_back(callback);
}

void Scheduler::RemoveUpdator(const OnScheduler& callback) {
    auto it = std::find(_updateScheduler.begin(), _updateScheduler.end(), callback);
    if (it != _updateScheduler.end()) _updateScheduler.erase(it);
}
