#include "engine/platform/Settings.h"

#include <algorithm>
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

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
constexpr int kMaxDepth = 64;

class SettingsStore {
public:
    std::mutex Mutex;

    // Each public call runs under the lock and may leave one error line in `_pendingError`;
    // the line is logged after the lock is released so a log sink may use settings too.
    void EnsureLoaded() {
        if (!_loaded) LoadFrom(DataPaths::File("settings.json"));
    }

    void LoadFrom(const std::filesystem::path& file) {
        _path = file;
        _loaded = true;
        _dirty = false;
        _values.clear();

        std::string text;
        std::string readError;
        bool missing = false;
        if (!AtomicFile::Read(file, text, readError, missing)) {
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
        // Values of other kinds are kept as they are and written back; the getters treat them
        // as absent.
        for (auto& [key, value] : doc.items()) _values.emplace(key, std::move(value));
    }

    const Json* Find(std::string_view key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }

    void Set(std::string_view key, Json value) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            _values.emplace(std::string(key), std::move(value));
        } else if (it->second != value) {
            it->second = std::move(value);
        } else {
            return;
        }
        _dirty = true;
    }

    void Erase(std::string_view key) {
        auto it = _values.find(key);
        if (it == _values.end()) return;
        _values.erase(it);
        _dirty = true;
    }

    void EraseAll() {
        if (_values.empty()) return;
        _values.clear();
        _dirty = true;
    }

    bool SaveNow() {
        if (!_dirty) return true;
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
            _pendingError = "Settings could not be saved to \"" + _path.string() + "\": " + error;
            return false;
        }
        _dirty = false;
        return true;
    }

    void Forget() {
        _values.clear();
        _path.clear();
        _loaded = false;
        _dirty = false;
        _interruptNextSave = false;
    }

    void InterruptNextSave() { _interruptNextSave = true; }
    const std::filesystem::path& Path() const { return _path; }
    std::string TakeError() { return std::exchange(_pendingError, {}); }

private:
    void KeepAside(const std::string& reason) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::filesystem::path aside = _path;
        aside += ".corrupt-" + std::to_string(now);
        std::error_code ec;
        // rename() replaces silently, and an earlier kept-aside file is worth as much as this one.
        for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
            aside = _path;
            aside += ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
        }
        std::filesystem::rename(_path, aside, ec);
        _pendingError = "Settings file \"" + _path.string() + "\" is unreadable (" + reason + "); ";
        if (ec) {
            _pendingError += "it could not be kept aside (" + ec.message() + "); ";
        } else {
            _pendingError += "kept it aside as \"" + aside.string() + "\"; ";
        }
        _pendingError += "starting from defaults";
    }

    std::map<std::string, Json, std::less<>> _values;
    std::filesystem::path _path;
    std::string _pendingError;
    bool _loaded = false;
    bool _dirty = false;
    bool _interruptNextSave = false;
};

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
        std::string error = store.TakeError();
        lock.unlock();
        if (!error.empty()) Log::Error(error);
    } else {
        auto result = fn(store);
        std::string error = store.TakeError();
        lock.unlock();
        if (!error.empty()) Log::Error(error);
        return result;
    }
}

}  // namespace

int Settings::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](SettingsStore& s) {
        const Json* v = s.Find(key);
        if (v == nullptr || !v->is_number_integer()) return defaultValue;
        // A number the int cannot hold counts as the wrong kind rather than wrapping around.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            return u <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(u) : defaultValue;
        }
        const auto i = v->get<int64_t>();
        return (i >= INT_MIN && i <= INT_MAX) ? static_cast<int>(i) : defaultValue;
    });
}

void Settings::SetInt(std::string_view key, int value) {
    WithStore([&](SettingsStore& s) { s.Set(key, Json(value)); });
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](SettingsStore& s) {
        const Json* v = s.Find(key);
        if (v == nullptr || !v->is_string()) return std::string(defaultValue);
        return v->get<std::string>();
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

void Settings::Load(const std::filesystem::path& file) {
    SettingsStore& store = Store();
    std::unique_lock lock(store.Mutex);
    store.LoadFrom(file);
    std::string error = store.TakeError();
    lock.unlock();
    if (!error.empty()) Log::Error(error);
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
