#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/platform/DataPaths.h"

namespace Engine {
namespace {

std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

// One write() on an O_APPEND descriptor, so a line never interleaves with another writer's.
// Returns an empty string or the reason for the failure.
std::string AppendLine(const std::filesystem::path& file, const std::string& line) {
    // O_NONBLOCK: a FIFO in the file's place must not stop the game waiting for a reader.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "it is " + SafeFile::NotAFile(file) + ", not a file";
    }
    std::string error;
    for (;;) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
        } else if (static_cast<size_t>(n) != line.size()) {
            error = "short write";
        }
        break;
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

}  // namespace

std::string_view ToString(EAnalyticsStatus status) {
    switch (status) {
        case EAnalyticsStatus::Available:
            return "Available";
        case EAnalyticsStatus::Unavailable:
            return "Unavailable";
    }
    return "Unknown";
}

void Analytics::CheckDependencies(const std::function<void(EAnalyticsStatus)>& done) {
    if (done) done(EAnalyticsStatus::Available);
}

bool Analytics::IsReady() { return true; }

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    using Json = nlohmann::ordered_json;
    Json record = Json::object();
    record["event"] = std::string(name);
    Json& values = record["params"] = Json::object();
    for (const AnalyticsParam& p : params) values[std::string(p.Key)] = p.Value;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    record["time"] = static_cast<double>(now) / 1000.0;
    // Names come from code, but a bad byte must cost one replaced character, not the event.
    std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';

    const std::filesystem::path file = DataPaths::File("analytics.jsonl");
    std::string error;
    {
        std::lock_guard lock(FileMutex());
        error = AppendLine(file, line);
    }
    // Reported once for as long as the reason stays the same: the events of a whole run would
    // otherwise repeat it.
    static std::string lastError;
    if (!error.empty() && error != lastError) {
        Log::Error("Analytics event \"" + std::string(name) + "\" could not be written to \"" +
                   file.string() + "\": " + error);
    }
    lastError = error;
}

}  // namespace Engine
