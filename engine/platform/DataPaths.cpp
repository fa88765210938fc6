#include "engine/platform/DataPaths.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct DataDirState {
    std::mutex Mutex;
    std::filesystem::path Explicit;
    // The folder last created (or found); cleared when the folder setting changes.
    std::filesystem::path Ensured;
};

DataDirState& State() {
    static DataDirState state;
    return state;
}

// XDG base folders must be absolute; a relative or empty value counts as unset.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    if (!path.is_absolute()) return {};
    return path;
}

}  // namespace

void DataPaths::SetDataDir(const std::filesystem::path& dir) {
    DataDirState& state = State();
    std::lock_guard lock(state.Mutex);
    state.Explicit = dir;
    state.Ensured.clear();
}

std::filesystem::path DataPaths::DefaultDataDir() {
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "gobble";
    if (auto home = AbsoluteEnv("HOME"); !home.empty()) return home / ".local" / "share" / "gobble";
    // No usable home: a folder in the system's temporary space keeps the game running.
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp / "gobble";
}

std::filesystem::path DataPaths::DataDir() {
    DataDirState& state = State();
    std::string failure;
    std::filesystem::path dir;
    {
        std::lock_guard lock(state.Mutex);
        dir = state.Explicit.empty() ? DefaultDataDir() : state.Explicit;
        if (state.Ensured == dir) return dir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir)) {
            failure = "Could not create the data folder \"" + dir.string() +
                      "\": " + (ec ? ec.message() : std::string("a file is in the way"));
        }
        // Remembered either way, so a failing folder is reported once and not retried every call.
        state.Ensured = dir;
    }
    if (!failure.empty()) Log::Error(failure);
    return dir;
}

std::filesystem::path DataPaths::ExecutablePath(const std::filesystem::path& argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    if (argv0.empty()) return {};
    // A bare name was found through PATH: the current folder says nothing about where it lives.
    if (!argv0.has_parent_path()) return {};
    std::filesystem::path absolute = std::filesystem::absolute(argv0, ec);
    if (ec) return {};
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical;
}

std::filesystem::path DataPaths::File(std::string_view name) {
    return DataDir() / std::filesystem::path(name);
}

}  // namespace Engine
