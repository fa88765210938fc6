#include "engine/platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
constexpr int kMaxDepth = 64;
// A change waits this long for others to join it before it is written, so a burst of changes
// costs one write and every change is on disk within a second.
constexpr auto kSaveDelay = std::chrono::milliseconds(500);

const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::null:
            return "null";
        default:
            return "a number";
    }
}

// The JSON comparison takes the unsigned 2^64-1 for the int -1; whole numbers are compared by
// sign and value here, so a file's 1 (read as unsigned) still equals the int 1.
bool SameValue(const Json& a, const Json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        const bool aNeg = a.is_number_unsigned() ? false : a.get<int64_t>() < 0;
        const bool bNeg = b.is_number_unsigned() ? false : b.get<int64_t>() < 0;
        if (aNeg != bNeg) return false;
        return aNeg ? a.get<int64_t>() == b.get<int64_t>() : a.get<uint64_t>() == b.get<uint64_t>();
    }
    return a.type() == b.type() && a == b;
}

class SettingsStore {
public:
    std::mutex Mutex;

    // Each public call runs under the lock and may leave lines in `_pending`;
    // they are logged after the lock is released so a log sink may use settings too.
    void EnsureLoaded() {
        if (!_loaded) LoadFrom(DataPaths::File("settings.json"));
    }

    void LoadFrom(const std::filesystem::path& file) {
        ReleaseLock();
        _path = file;
        _loaded = true;
        _dirty = false;
        _saveFailed = false;
        _values.clear();
        TakeLock();

        std::string text;
        std::string readError;
        bool missing = false;
        // Settings are a few hundred bytes; a file far beyond that is not ours to load and write back.
        if (!AtomicFile::Read(file, text, readError, missing, Settings::kMaxFileBytes)) {
            if (!missing) KeepAside(readError);
            return;
        }
        Json doc;
        int deepest = 0;
        try {
            doc = Json::parse(text, [&deepest](int depth, Json::parse_event_t, Json&) {
                deepest = std::max(deepest, depth);
                return true;
            });
        } catch (const Json::exception& e) {  // parse errors and numbers out of range
            KeepAside(e.what());
            return;
        }
        // Saving copies and prints every value, recursing once per level: a file of thousands of
        // nested brackets would overflow the stack then. Settings themselves are flat.
        if (deepest > kMaxDepth) {
            KeepAside("values nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        if (!doc.is_object()) {
            KeepAside(std::string("the top level is ") + doc.type_name() + ", not an object");
            return;
        }
        // Values of other kinds are kept as they are and written back until a getter asks for
        // the key: then it is reported once and replaced by the getter's default.
        for (auto& [key, value] : doc.items()) _values.emplace(key, std::move(value));
    }

    const Json* Find(std::string_view key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }

    // A stored value a getter cannot use: one line, and the default takes its place so the file
    // is mended at the next save.
    void ReplaceWrongKind(std::string_view key, std::string_view what, const char* wanted, Json fallback) {
        _pending.emplace_back(ELogLevel::Warning,
                              "Settings value \"" + std::string(key) + "\" in \"" + _path.string() +
                                  "\" is " + std::string(what) + ", not " + wanted +
                                  "; replaced by the default " +
                                  fallback.dump(-1, ' ', false, Json::error_handler_t::replace));
        Set(key, std::move(fallback));
    }

    void Set(std::string_view key, Json value) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            _values.emplace(std::string(key), std::move(value));
        } else if (!SameValue(it->second, value)) {
            it->second = std::move(value);
        } else {
            return;
        }
        MarkDirty();
    }

    void Erase(std::string_view key) {
        auto it = _values.find(key);
        if (it == _values.end()) return;
        _values.erase(it);
        MarkDirty();
    }

    void EraseAll() {
        if (_values.empty()) return;
        _values.clear();
        MarkDirty();
    }

    // Writes pending changes once they have waited kSaveDelay (and a failed write as long again).
    bool SaveIfDue(Clock::time_point now) {
        if (!_dirty || _readOnly || now - _dirtySince < kSaveDelay) return true;
        return SaveNow();
    }

    bool SaveNow() {
        if (!_dirty) return true;
        // A second instance on the same folder keeps its changes in memory: two writers would
        // each replace the other's progress.
        if (_readOnly) return true;
        Json doc = Json::object();
        for (const auto& [key, value] : _values) doc[key] = value;
        // Replacing bad UTF-8 instead of throwing: a stray byte in one text must not make every
        // later save fail.
        std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
        text += '\n';

        std::error_code ec;
        if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
        const bool interrupt = std::exchange(_interruptNextSave, false);
        std::string error = AtomicFile::Write(_path, text, interrupt);
        if (interrupt && error.empty()) return false;
        if (!error.empty()) {
            // Retried at every flush; the fault is reported once until a write goes through.
            if (!_saveFailed)
                _pending.emplace_back(ELogLevel::Error,
                                      "Settings could not be saved to \"" + _path.string() + "\": " + error);
            _saveFailed = true;
            _dirtySince = Clock::now();
            return false;
        }
        _dirty = false;
        _saveFailed = false;
        return true;
    }

    void Forget() {
        ReleaseLock();
        _values.clear();
        _path.clear();
        _loaded = false;
        _dirty = false;
        _saveFailed = false;
        _interruptNextSave = false;
    }

    std::filesystem::path CopyAside() {
        if (_readOnly || _path.empty()) return {};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(_path, ec)) return {};
        std::filesystem::path aside = AsideName();
        if (!std::filesystem::copy_file(_path, aside, ec)) return {};
        return aside;
    }

    void InterruptNextSave() { _interruptNextSave = true; }
    const std::filesystem::path& Path() const { return _path; }
    bool ReadOnly() const { return _readOnly; }
    bool SaveFailed() const { return _saveFailed; }
    std::vector<std::pair<ELogLevel, std::string>> TakeLines() { return std::exchange(_pending, {}); }

private:
    void MarkDirty() {
        if (!_dirty) _dirtySince = Clock::now();
        _dirty = true;
    }

    // One writer per settings file: an advisory lock on "<file>.lock", held until the store lets
    // go of the file or the process ends (the system drops it even after a kill). A folder the
    // lock file cannot be made in cannot take the settings either; saves report that.
    void TakeLock() {
        _readOnly = false;
        std::filesystem::path lockPath = _path;
        lockPath += ".lock";
        std::error_code ec;
        if (lockPath.has_parent_path()) std::filesystem::create_directories(lockPath.parent_path(), ec);
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            _lockFd = fd;
            // No other instance writes now, so temporary files of crashed writes can go.
            AtomicFile::RemoveStrayTempFiles(_path);
            return;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return;
        _readOnly = true;
        _pending.emplace_back(ELogLevel::Warning,
                              "Settings: another instance is using \"" + _path.string() +
                                  "\"; this one keeps its changes in memory and writes nothing");
    }

    void ReleaseLock() {
        if (_lockFd >= 0) ::close(_lockFd);
        _lockFd = -1;
        _readOnly = false;
    }

    // A free name for a kept-aside copy: rename() and copies replace silently, and an earlier
    // kept-aside file is worth as much as this one.
    std::filesystem::path AsideName() const {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::filesystem::path aside = _path;
        aside += ".corrupt-" + std::to_string(now);
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
            aside = _path;
            aside += ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
        }
        return aside;
    }

    void KeepAside(const std::string& reason) {
        const std::filesystem::path aside = AsideName();
        std::error_code ec;
        // The instance that does not own the file leaves it where it is for the one that does.
        if (!_readOnly) std::filesystem::rename(_path, aside, ec);
        std::string line = "Settings file \"" + _path.string() + "\" is unreadable (" + reason + "); ";
        if (_readOnly) {
            line += "it is left in place for the instance using it; ";
        } else if (ec) {
            line += "it could not be kept aside (" + ec.message() + "); ";
        } else {
            line += "kept it aside as \"" + aside.string() + "\"; ";
        }
        line += "starting from defaults";
        _pending.emplace_back(ELogLevel::Error, std::move(line));
    }

    std::map<std::string, Json, std::less<>> _values;
    std::filesystem::path _path;
    std::vector<std::pair<ELogLevel, std::string>> _pending;
    Clock::time_point _dirtySince{};
    int _lockFd = -1;
    bool _loaded = false;
    bool _dirty = false;
    bool _readOnly = false;
    bool _saveFailed = false;
    bool _interruptNextSave = false;
};

void LogLines(const std::vector<std::pair<ELogLevel, std::string>>& lines) {
    for (auto& [level, text] : lines) Log::Write(level, {}, text);
}

SettingsStore& Store() {
    static SettingsStore store;
    return store;
}

// Runs `fn` on the loaded store under its lock, then logs what it left behind.
template <typename Fn>
auto WithStore(Fn&& fn) {
    SettingsStore& store = Store();
    std::unique_lock lock(store.Mutex);
    store.EnsureLoaded();
    if constexpr (std::is_void_v<decltype(fn(store))>) {
        fn(store);
        auto lines = store.TakeLines();
        lock.unlock();
        LogLines(lines);
    } else {
        auto result = fn(store);
        auto lines = store.TakeLines();
        lock.unlock();
        LogLines(lines);
        return result;
    }
}

// Flushes due changes from the frame loop, so no thread is needed for the delay.
class AutoSave final : public ISubsystem {
public:
    void BeginFrame() override { Settings::SaveIfDue(); }
};

}  // namespace

int Settings::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](SettingsStore& s) {
        const Json* v = s.Find(key);
        if (v == nullptr) return defaultValue;
        // A number the int cannot hold counts as the wrong kind rather than wrapping around.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(u);
        } else if (v->is_number_integer()) {
            const auto i = v->get<int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
        }
        s.ReplaceWrongKind(key, v->is_number_integer() ? "a number out of range" : KindOf(*v),
                           "a whole number", Json(defaultValue));
        return defaultValue;
    });
}

void Settings::SetInt(std::string_view key, int value) {
    WithStore([&](SettingsStore& s) { s.Set(key, Json(value)); });
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](SettingsStore& s) {
        const Json* v = s.Find(key);
        if (v == nullptr) return std::string(defaultValue);
        if (v->is_string()) return v->get<std::string>();
        s.ReplaceWrongKind(key, KindOf(*v), "a text", Json(std::string(defaultValue)));
        return std::string(defaultValue);
    });
}

void Settings::SetString(std::string_view key, std::string_view value) {
    WithStore([&](SettingsStore& s) { s.Set(key, Json(std::string(value))); });
}

bool Settings::HasKey(std::string_view key) {
    return WithStore([&](SettingsStore& s) { return s.Find(key) != nullptr; });
}

void Settings::DeleteKey(std::string_view key) {
    WithStore([&](SettingsStore& s) { s.Erase(key); });
}

void Settings::DeleteAll() {
    WithStore([](SettingsStore& s) { s.EraseAll(); });
}

bool Settings::Save() {
    return WithStore([](SettingsStore& s) { return s.SaveNow(); });
}

bool Settings::SaveIfDue() {
    SettingsStore& store = Store();
    std::unique_lock lock(store.Mutex);
    // Nothing was used yet, so nothing can be pending: no reason to load the file from here.
    if (store.Path().empty()) return true;
    const bool ok = store.SaveIfDue(Clock::now());
    auto lines = store.TakeLines();
    lock.unlock();
    LogLines(lines);
    return ok;
}

void Settings::InstallAutoSave() {
    static AutoSave autoSave;
    Application::AddSubsystem(&autoSave);
}

bool Settings::SaveFailed() {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    return store.SaveFailed();
}

bool Settings::ReadOnly() {
    return WithStore([](SettingsStore& s) { return s.ReadOnly(); });
}

std::filesystem::path Settings::KeepCopyAside() {
    return WithStore([](SettingsStore& s) { return s.CopyAside(); });
}

void Settings::Load(const std::filesystem::path& file) {
    SettingsStore& store = Store();
    std::unique_lock lock(store.Mutex);
    store.LoadFrom(file);
    auto lines = store.TakeLines();
    lock.unlock();
    LogLines(lines);
}

std::filesystem::path Settings::FilePath() {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    return store.Path();
}

void Settings::Unload() {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    store.Forget();
}

void Settings::InterruptNextSaveAfterTempFile() {
    WithStore([](SettingsStore& s) { s.InterruptNextSave(); });
}

}  // namespace Engine
