#pragma once
// One queued delivery of the message center: the message name and the prepared call.

#include <functional>
#include <string>
#include <string_view>

namespace Extend::Event {

class MsgAction {
public:
    void Init(std::string_view msg, std::function<void()> action);
    // Runs the prepared call. An error it raises is logged with the message name and does not escape,
    // so one broken listener cannot stop the queue from draining.
    void Excute();
    void Release();

    const std::string& Msg() const { return _msg; }
    bool HasAction() const { return static_cast<bool>(_action); }

private:
    std::string _msg;
    std::function<void()> _action;
};

}  // namespace Extend::Event
