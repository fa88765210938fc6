#pragma once
// The analytics sink: events with named integer parameters, appended as one JSON line each to
// <data folder>/analytics.jsonl, e.g.
//   {"event":"level_win","params":{"level_name":1,"level_usetime":42},"time":1718000000.125}
// ("time" is Unix time in seconds). A failed write is logged and play goes on.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace Engine {

struct AnalyticsParam {
    std::string_view Key;
    int64_t Value = 0;
};

enum class EAnalyticsStatus { Available, Unavailable };

std::string_view ToString(EAnalyticsStatus status);

class Analytics {
public:
    // Asks the service to check its dependencies; `done` gets the result. The local sink needs
    // nothing, so it answers Available at once on the calling thread.
    static void CheckDependencies(const std::function<void(EAnalyticsStatus)>& done);
    // Whether events are accepted now.
    static bool IsReady();

    // Parameters are written in the order given; a repeated key keeps its last value.
    static void LogEvent(std::string_view name, std::span<const AnalyticsParam> params);
    static void LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
        LogEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
    }
};

}  // namespace Engine
