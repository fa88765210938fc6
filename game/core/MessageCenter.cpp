/*
 * Keeps the listener lists by message name and a first-in, first-out queue of prepared calls, all
 * in one process-wide state under one recursive lock. The sending templates look a list up here
 * and walk it themselves; queued sends arrive through AddCallBack as pooled records and wait until
 * ExecuteCallBack runs them and hands each record back to the pool.
 */
#include "game/core/MessageCenter.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/core/MsgAction.h"
#include "game/core/StackObjectPool.h"

namespace Extend::Event {
namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State {
    std::recursive_mutex Lock;
    // A name stays once registered; its list object is never replaced, so queued deliveries that
    // captured it see later registrations.
    std::unordered_map<std::string, std::shared_ptr<MessageCenter::CallbackList>, NameHash, std::equal_to<>>
        MsgList;
    std::deque<MsgAction*> CallbackQueue;
    Pool::StackObjectPool<MsgAction> MsgActionPool{{}, [](MsgAction& a) { a.Release(); }};
};

// Built on the first call, so code that runs during static initialization can already use the bus.
State& S() {
    static State state;
    return state;
}

}  // namespace

std::recursive_mutex& MessageCenter::Mutex() { return S().Lock; }

// Takes no lock itself: the caller must hold Mutex() across the call. The returned pointer shares
// ownership, so the list outlives a Clear while the caller keeps it.
std::shared_ptr<MessageCenter::CallbackList> MessageCenter::FindList(std::string_view name) {
    State& s = S();
    auto it = s.MsgList.find(name);
    return it == s.MsgList.end() ? nullptr : it->second;
}

void MessageCenter::AddListenerBase(std::string_view name, const CallbackBase& callback) {
    if (!callback) return;
    State& s = S();
    std::lock_guard lock(s.Lock);
    auto it = s.MsgList.find(name);
    if (it == s.MsgList.end()) {
        s.MsgList.emplace(std::string(name), std::make_shared<CallbackList>(1, callback));
        return;
    }
    CallbackList& list = *it->second;
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
}

void MessageCenter::RemoveListenerBase(std::string_view name, const CallbackBase& callback) {
    State& s = S();
    std::lock_guard lock(s.Lock);
    auto it = s.MsgList.find(name);
    if (it == s.MsgList.end()) return;
    CallbackList& list = *it->second;
    auto found = std::find(list.begin(), list.end(), callback);
    // An emptied list stays in the map, so a queued delivery holding it still reaches a listener
    // that joins before the queue runs.
    if (found != list.end()) list.erase(found);
}

void MessageCenter::LogMismatch(std::string_view name, const CallbackBase& callback) {
    std::string line = "事件发送参数与接收方法不匹配=>MsgName:";
    line += name;
    line += ",TargetName:";
    line += callback.TargetName();
    line += ",MethodName:";
    line += callback.MethodName();
    Engine::Log::Error(line);
}

// Unlike Brocast, this queues the call whether or not msgName has listeners; the name serves only
// to label a logged error.
void MessageCenter::AddCallBack(std::function<void()> action, std::string_view msgName) {
    State& s = S();
    std::lock_guard lock(s.Lock);
    MsgAction* record = s.MsgActionPool.Get();
    record->Init(msgName, std::move(action));
    s.CallbackQueue.push_back(record);
}

void MessageCenter::ExecuteCallBack() {
    State& s = S();
    std::lock_guard lock(s.Lock);
    while (!s.CallbackQueue.empty()) {
        MsgAction* record = s.CallbackQueue.front();
        // The record leaves the queue before it runs. A listener that calls Clear or
        // ExecuteCallBack from inside the call therefore cannot release or run the same record a
        // second time.
        s.CallbackQueue.pop_front();
        record->Excute();
        s.MsgActionPool.Release(record);
    }
}

void MessageCenter::Clear() {
    State& s = S();
    // Taken although the game only clears from the main thread: without it a clear racing a send
    // on another thread would free the map under the delivery.
    std::lock_guard lock(s.Lock);
    // Drops the map's references without emptying the lists, so a delivery already under way goes
    // on to its remaining listeners.
    s.MsgList.clear();
    // Queued records go back to the pool rather than being dropped, so they are reused.
    while (!s.CallbackQueue.empty()) {
        s.MsgActionPool.Release(s.CallbackQueue.front());
        s.CallbackQueue.pop_front();
    }
}

size_t MessageCenter::ListenerCount(std::string_view name) {
    std::lock_guard lock(Mutex());
    const auto list = FindList(name);
    return list ? list->size() : 0;
}

size_t MessageCenter::QueuedCount() {
    std::lock_guard lock(Mutex());
    return S().CallbackQueue.size();
}

}  // namespace Extend::Event
