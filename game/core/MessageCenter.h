#pragma once
// A string-keyed event bus for views and game logic that must not know each other. A sender names
// a message and passes up to five arguments; every listener under that name whose callback takes
// exactly those argument types is called at once, in registration order. A listener with other
// argument types is skipped with an error line, and the others still run.
//
// Deliveries walk the live list by index: a listener added during a delivery is called in it; one
// removed during a delivery shifts the later ones down, so the one right after it misses that
// delivery. Everything runs under one re-entrant lock, so listeners may add, remove and send.
//
//   MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&LevelUI::OnChoose>(this));
//   MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 3);
//
// Join is AddListener that hands back the listener's place (an Engine::Subscription): the listener
// is removed when the place ends, unless Clear forgot it first.
//
// The argument types of SendMessage and Brocast are always given explicitly, so a literal never
// picks a type the listener does not take.

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/core/Callback.h"

namespace Extend::Event {

class MessageCenter {
public:
    using CallbackList = std::vector<CallbackBase>;

    MessageCenter() = delete;

    // An empty callback is ignored; one equal to a registered callback is not added twice.
    template <class... Args>
    static void AddListener(std::string_view name, const Callback<Args...>& callback) {
        AddListenerBase(name, callback);
    }
    // Removes the first registered callback equal to `callback`.
    template <class... Args>
    static void RemoveListener(std::string_view name, const Callback<Args...>& callback) {
        RemoveListenerBase(name, callback);
    }

    // AddListener, and the place that removes the listener when it ends. An empty callback joins
    // nothing; a callback already registered under the name is removed when the place ends.
    template <class... Args>
    [[nodiscard]] static Engine::Subscription Join(std::string_view name, const Callback<Args...>& callback) {
        return JoinBase(name, callback);
    }

    template <class... Args>
    static void SendMessage(std::string_view name, const std::type_identity_t<Args>&... args) {
        std::lock_guard lock(Mutex());
        // Held by value: a listener that clears the bus must not free the list being walked.
        const std::shared_ptr<CallbackList> list = FindList(name);
        if (!list || list->empty()) return;
        Deliver<Args...>(name, *list, args...);
    }

    // Queues the same delivery; it runs on ExecuteCallBack over the name's list as it is then.
    template <class... Args>
    static void Brocast(std::string_view name, const std::type_identity_t<Args>&... args) {
        std::lock_guard lock(Mutex());
        std::shared_ptr<CallbackList> list = FindList(name);
        if (!list || list->empty()) return;
        AddCallBack(
            [list = std::move(list), msg = std::string(name),
             values = std::tuple<std::remove_cvref_t<Args>...>(args...)]() {
                std::apply([&](const auto&... a) { Deliver<Args...>(msg, *list, a...); }, values);
            },
            name);
    }

    static void AddCallBack(std::function<void()> action, std::string_view msgName = {});
    // Runs queued deliveries oldest first, including those queued while draining.
    static void ExecuteCallBack();
    // Forgets all listeners and queued deliveries.
    static void Clear();

    // For diagnostics and tests.
    static size_t ListenerCount(std::string_view name);
    static size_t QueuedCount();

private:
    static std::recursive_mutex& Mutex();
    static std::shared_ptr<CallbackList> FindList(std::string_view name);
    // The name's list, made when it is new; nullptr for an empty callback.
    static CallbackList* AddListenerBase(std::string_view name, const CallbackBase& callback);
    static Engine::Subscription JoinBase(std::string_view name, const CallbackBase& callback);
    static void RemoveListenerBase(std::string_view name, const CallbackBase& callback);
    static void LogMismatch(std::string_view name, const CallbackBase& callback);

    template <class... Args>
    static void Deliver(std::string_view name, const CallbackList& list, const Args&... args) {
        for (size_t i = 0; i < list.size(); ++i) {
            const CallbackBase entry = list[i];  // a copy: the listener may grow the list
            if (entry.Signature() == Callback<Args...>::SignatureId()) {
                Callback<Args...>::From(entry)(args...);
            } else {
                LogMismatch(name, entry);
            }
        }
    }
};

}  // namespace Extend::Event
