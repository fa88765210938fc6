#pragma once
// Reports the two level events to the analytics sink: "level_enter" when a level starts and
// "level_win" with the whole seconds played when it is won. The level id goes out as a number under
// "level_name".

#include <cstdint>

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // Checks the analytics service's dependencies; any answer but available is logged as an error.
    static void Initialize();
    // Sends "level_enter" and starts timing the level.
    static void LevelStart(uint32_t id);
    // Sends "level_win" with "level_usetime" = the seconds since the last level start, rounded down
    // (measured from 0 when no level started in this run).
    static void LevelComplete(uint32_t id);
    // Whole seconds of game time since the level started: its "level_usetime".
    static int32_t LevelUseTime();

    // Game time of the last level start.
    static inline float lvTimer = 0.0f;
};
