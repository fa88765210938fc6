#pragma once
// The behaviour-tree engine's log facade. Errors always reach the engine log. Information lines
// exist only in builds made with GOBBLE_BT_DEBUG; call them through BTDEBUG_LOG so that the whole
// call, argument evaluation included, disappears from other builds:
//
//   BTDEBUG_LOG("enter " + name);      // nothing is built or written without the switch
//   BTDebug::LogError("bad node");     // always written
//
// The build option also defines the bare macro BTDebug=1, which would turn the class name below
// into a number; it is dropped here and GOBBLE_BT_DEBUG is the one switch read.

#include <string_view>

#include "engine/core/Log.h"

#ifdef BTDebug
#undef BTDebug
#endif

#if GOBBLE_BT_DEBUG
#define GOBBLE_BTDEBUG_VARIANT BTDebugOn
#else
#define GOBBLE_BTDEBUG_VARIANT BTDebugOff
#endif

namespace BT {
// Named after the setting, so code built with and without the switch links into one program
// without clashing definitions.
inline namespace GOBBLE_BTDEBUG_VARIANT {

class BTDebug {
public:
    BTDebug() = delete;

    static constexpr bool Enabled =
#if GOBBLE_BT_DEBUG
        true;
#else
        false;
#endif

    static void LogError(std::string_view message) { Engine::Log::Error(message); }
#if GOBBLE_BT_DEBUG
    static void Log(std::string_view message) { Engine::Log::Info(message); }
#endif
};

}  // namespace GOBBLE_BTDEBUG_VARIANT
}  // namespace BT

#if GOBBLE_BT_DEBUG
#define BTDEBUG_LOG(message) ::BT::BTDebug::Log(message)
#else
#define BTDEBUG_LOG(message) ((void)0)
#endif
