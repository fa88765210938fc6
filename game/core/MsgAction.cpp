/*
 * Holds one prepared call with its message name and turns exceptions from the call into error
 * lines. A record is reused: Init fills it, Excute runs it, Release empties it.
 */
#include "game/core/MsgAction.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"

namespace Extend::Event {
namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence the free deleter. On failure the raw type
    // name is used.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

void LogFailure(const std::string& msg, const std::string& error) {
    std::string line = "Msg:";
    line += msg;
    line += ",Error:";
    line += error;
    Engine::Log::Error(line);
}

}  // namespace

void MsgAction::Init(std::string_view msg, std::function<void()> action) {
    _msg.assign(msg);
    _action = std::move(action);
}

void MsgAction::Excute() {
    if (!_action) return;
    try {
        _action();
    } catch (const std::exception& e) {
        LogFailure(_msg, Demangle(typeid(e).name()) + ": " + e.what());
    } catch (...) {
        LogFailure(_msg, "unknown error");
    }
}

void MsgAction::Release() {
    _msg.clear();
    // Destroys what the call captured, so an idle pooled record keeps no listener list or argument
    // values alive.
    _action = nullptr;
}

}  // namespace Extend::Event
