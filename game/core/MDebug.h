#pragma once
// The game's log facade. Errors always reach the engine log. Info and warning lines and the record
// functions exist only when GOBBLE_DEBUG_LOG is set; otherwise the MDebug_* macros remove the whole
// call, argument evaluation included:
//
//   MDebug_Log("spawned " + name);      // nothing is built or written without debug logging
//   MDebug::LogError("bad level id");   // always written
//
// Call the conditional functions through the macros; a direct call still evaluates its argument.
// The class sits in an inline namespace named after the setting, so code built with and without
// debug logging can be linked into one program without clashing definitions.

#include <string>
#include <string_view>

#include "engine/core/Log.h"

#if GOBBLE_DEBUG_LOG
#define GOBBLE_MDEBUG_VARIANT DebugLogOn
#else
#define GOBBLE_MDEBUG_VARIANT DebugLogOff
#endif

namespace GameLogic {
inline namespace GOBBLE_MDEBUG_VARIANT {

class MDebug {
public:
    MDebug() = delete;

    static constexpr bool Enabled =
#if GOBBLE_DEBUG_LOG
        true;
#else
        false;
#endif

    static void Log(std::string_view msg) {
        if constexpr (Enabled) Engine::Log::Info(msg);
    }
    static void LogWarning(std::string_view msg) {
        if constexpr (Enabled) Engine::Log::Warning(msg);
    }
    static void LogError(std::string_view msg) { Engine::Log::Error(msg); }

    // Opens a record: `tip` first, then every appended text followed by `separator`. Does nothing while
    // a record is open.
    static void BeginRecordLog(std::string_view tip, std::string_view separator = " ") {
        if constexpr (Enabled) {
            if (_recordOpen) return;
            _separator.assign(separator);
            _record.clear();
            _record += tip;
            _recordOpen = true;
        }
    }
    static void AppendRecordLog(std::string_view msg) {
        if constexpr (Enabled) {
            _record += msg;
            _record += _separator;
        }
    }
    // Drops the collected text and closes the record.
    static void EndRecordLogToShow() {
        if constexpr (Enabled) {
            _record.clear();
            _recordOpen = false;
        }
    }

    static const std::string& RecordLog() { return _record; }
    static bool IsRecordOpen() { return _recordOpen; }

private:
    // Main thread only, like every caller of the record functions.
    static inline std::string _record;
    static inline std::string _separator = " ";
    static inline bool _recordOpen = false;
};

}  // namespace GOBBLE_MDEBUG_VARIANT
}  // namespace GameLogic

#if GOBBLE_DEBUG_LOG
#define MDebug_Log(msg) ::GameLogic::MDebug::Log(msg)
#define MDebug_LogWarning(msg) ::GameLogic::MDebug::LogWarning(msg)
#define MDebug_BeginRecordLog(...) ::GameLogic::MDebug::BeginRecordLog(__VA_ARGS__)
#define MDebug_AppendRecordLog(msg) ::GameLogic::MDebug::AppendRecordLog(msg)
#define MDebug_EndRecordLogToShow() ::GameLogic::MDebug::EndRecordLogToShow()
#else
// The argument stays type-checked inside a discarded branch but is never evaluated.
#define MDebug_Log(msg)                                     \
    do {                                                    \
        if constexpr (false) ::GameLogic::MDebug::Log(msg); \
    } while (0)
#define MDebug_LogWarning(msg)                                     \
    do {                                                           \
        if constexpr (false) ::GameLogic::MDebug::LogWarning(msg); \
    } while (0)
#define MDebug_BeginRecordLog(...)                                             \
    do {                                                                       \
        if constexpr (false) ::GameLogic::MDebug::BeginRecordLog(__VA_ARGS__); \
    } while (0)
#define MDebug_AppendRecordLog(msg)                                     \
    do {                                                                \
        if constexpr (false) ::GameLogic::MDebug::AppendRecordLog(msg); \
    } while (0)
#define MDebug_EndRecordLogToShow() \
    do {                            \
    } while (0)
#endif
