#include "engine/platform/Settings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Instance.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
constexpr int kMaxDepth = 64;
// A change waits this long for others to join it before it is written, so a burst of changes
// costs one write and every change is on disk within a second.
constexpr auto kSaveDelay = std::chrono::milliseconds(500);
// How long an explicit Save waits for another copy's write (a few milliseconds) to finish.
constexpr auto kWriteLockWait = std::chrono::seconds(1);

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
        _changed.clear();
        _onDisk.clear();
        TakeLock();

        Json doc;
        bool missing = false;
        if (!ReadFile(doc, missing, _onDisk)) {
            if (!missing) KeepAside(_readError);
            return;
        }
        // Values of other kinds are kept as they are and written back until a getter asks for
        // the key: then it is reported once and replaced by the getter's default.
        for (auto& [key, value] : doc.items()) _values.emplace(key, std::move(value));
    }

    // Reads and checks the settings file into `doc` (an object) and its bytes into `text`. False
    // when it is missing (`missing`) or unusable (the reason in _readError).
    bool ReadFile(Json& doc, bool& missing, std::string& text) {
        text.clear();
        missing = false;
        std::string readError;
        // Settings are a few hundred bytes; a file far beyond that is not ours to load and write back.
        if (!AtomicFile::Read(_path, text, readError, missing, Settings::kMaxFileBytes)) {
            text.clear();  // what the caller cannot use as settings bytes
            _readError = readError;
            return false;
        }
        int deepest = 0;
        try {
            doc = Json::parse(text, [&deepest](int depth, Json::parse_event_t, Json&) {
                deepest = std::max(deepest, depth);
                return true;
            });
        } catch (const Json::exception& e) {  // parse errors and numbers out of range
            _readError = e.what();
            return false;
        }
        // Saving copies and prints every value, recursing once per level: a file of thousands of
        // nested brackets would overflow the stack then. Settings themselves are flat.
        if (deepest > kMaxDepth) {
            _readError = "values nest deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        if (!doc.is_object()) {
            _readError = std::string("the top level is ") + doc.type_name() + ", not an object";
            return false;
        }
        return true;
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
        MarkChanged(key);
    }

    void Erase(std::string_view key) {
        auto it = _values.find(key);
        if (it == _values.end()) return;
        MarkChanged(key);
        _values.erase(it);
    }

    void EraseAll() {
        if (_values.empty()) return;
        for (const auto& entry : _values) MarkChanged(entry.first);
        _values.clear();
    }

    void SetRule(std::string_view key, Settings::IntMergeRule intRule, Settings::TextMergeRule textRule) {
        _rules.insert_or_assign(std::string(key), Rule{intRule, textRule});
    }
    void ClearRules() { _rules.clear(); }

    // Writes pending changes once they have waited kSaveDelay (and a failed write as long again).
    bool SaveIfDue(Clock::time_point now) {
        if (!_dirty || now - _dirtySince < kSaveDelay) return true;
        return SaveNow(false);
    }

    bool SaveNow(bool wait) {
        if (!_dirty) return true;
        // The write lock keeps another copy's read-merge-write from running between ours.
        FileLock writeLock;
        const auto giveUp = Clock::now() + kWriteLockWait;
        for (;;) {
            FileLock::EState state = FileLock::EState::Failed;
            writeLock = FileLock::TryTake(LockPath(".write-lock"), state);
            if (state != FileLock::EState::Busy) break;
            if (!wait || Clock::now() >= giveUp) {
                // Another copy is writing right now: try again at the next save.
                _dirtySince = Clock::now() - kSaveDelay / 2;
                if (!wait) return true;
                return Fail("another copy of the game kept the file busy");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        MergeWithDisk();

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
        if (!error.empty()) return Fail(error);
        _onDisk = std::move(text);
        _changed.clear();
        _dirty = false;
        _saveFailed = false;
        return true;
    }

    // Another copy may have written the file since this one last read or wrote it: take in what it
    // stored. Keys this copy did not change take the file's value; keys it changed keep its own
    // value, or what their rule makes of both. Keys only this copy holds stay.
    // Once two copies shared the file, the rules apply at every later save too: the game may set a
    // key again from what it knew before the merge (its own list of passed levels), and that must
    // not take back what the other copy stored.
    void MergeWithDisk() {
        Json doc;
        bool missing = false;
        std::string text;
        if (!ReadFile(doc, missing, text)) {
            // Bytes that are not settings cannot be merged: they are kept aside and this copy's values
            // written. A file that cannot be read at all is simply replaced (or the write reports why).
            if (!missing && !text.empty()) KeepAside(_readError, false);
            return;
        }
        const bool foreign = text != _onDisk;
        if (!foreign && !_shared) return;
        for (auto& [key, value] : doc.items()) {
            if (_changed.count(key) == 0) {
                if (foreign) _values.insert_or_assign(key, std::move(value));
                continue;
            }
            auto ours = _values.find(key);
            auto rule = _rules.find(key);
            if (ours == _values.end() || rule == _rules.end()) continue;  // ours, or erased here
            if (rule->second.Int && ours->second.is_number_integer() && value.is_number_integer()) {
                const auto disk = value.get<int64_t>();
                const auto mine = ours->second.get<int64_t>();
                if (disk >= INT_MIN && disk <= INT_MAX && mine >= INT_MIN && mine <= INT_MAX)
                    ours->second = rule->second.Int(static_cast<int>(disk), static_cast<int>(mine));
            } else if (rule->second.Text && ours->second.is_string() && value.is_string()) {
                ours->second = rule->second.Text(value.get_ref<const std::string&>(),
                                                 ours->second.get_ref<const std::string&>());
            }
        }
        if (foreign && !_shared) {
            _shared = true;
            _pending.emplace_back(
                ELogLevel::Info,
                "Settings: merged the changes another copy of the game stored in \"" + _path.string() + "\"");
        }
    }

    bool Fail(const std::string& error) {
        // Retried at every flush; the fault is reported once until a write goes through.
        if (!_saveFailed)
            _pending.emplace_back(ELogLevel::Error,
                                  "Settings could not be saved to \"" + _path.string() + "\": " + error);
        _saveFailed = true;
        _dirtySince = Clock::now();
        return false;
    }

    void Forget() {
        ReleaseLock();
        _values.clear();
        _changed.clear();
        _onDisk.clear();
        _path.clear();
        _loaded = false;
        _dirty = false;
        _saveFailed = false;
        _interruptNextSave = false;
    }

    std::filesystem::path CopyAside() {
        if (_anotherInstance || _path.empty()) return {};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(_path, ec)) return {};
        std::filesystem::path aside = AsideName();
        if (!std::filesystem::copy_file(_path, aside, ec)) return {};
        return aside;
    }

    void InterruptNextSave() { _interruptNextSave = true; }
    const std::filesystem::path& Path() const { return _path; }
    bool AnotherInstance() const { return _anotherInstance; }
    bool SaveFailed() const { return _saveFailed; }
    std::vector<std::pair<ELogLevel, std::string>> TakeLines() { return std::exchange(_pending, {}); }

private:
    void MarkChanged(std::string_view key) {
        if (_changed.find(key) == _changed.end()) _changed.emplace(key);
        if (!_dirty) _dirtySince = Clock::now();
        _dirty = true;
    }

    std::filesystem::path LockPath(const char* suffix) const {
        std::filesystem::path lockPath = _path;
        lockPath += suffix;
        return lockPath;
    }

    // The first copy on a settings file holds "<file>.lock" until the store lets go of the file or
    // the process ends. A folder the lock file cannot be made in cannot take the settings either;
    // saves report that.
    void TakeLock() {
        _anotherInstance = false;
        FileLock::EState state = FileLock::EState::Failed;
        _instanceLock = FileLock::TryTake(LockPath(".lock"), state);
        if (state == FileLock::EState::Held) {
            // Temporary files exist only while their writer holds the write lock: with it held,
            // the ones a crashed write left behind can go.
            FileLock::EState writeState = FileLock::EState::Failed;
            FileLock writeLock = FileLock::TryTake(LockPath(".write-lock"), writeState);
            if (writeState == FileLock::EState::Held) AtomicFile::RemoveStrayTempFiles(_path);
            return;
        }
        if (state != FileLock::EState::Busy) return;
        _anotherInstance = true;
        _shared = true;
        _pending.emplace_back(ELogLevel::Warning,
                              "Settings: another instance is using \"" + _path.string() +
                                  "\"; this one merges its changes into the file at each save");
    }

    void ReleaseLock() {
        _instanceLock.Release();
        _anotherInstance = false;
        _shared = false;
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

    // `leaveForOwner`: found at load by a later copy, which leaves the file where it is for the copy
    // that holds it; at a save (write lock held) the file is always kept aside.
    void KeepAside(const std::string& reason, bool leaveForOwner = true) {
        const std::filesystem::path aside = AsideName();
        std::error_code ec;
        const bool leave = leaveForOwner && _anotherInstance;
        if (!leave) std::filesystem::rename(_path, aside, ec);
        std::string line = "Settings file \"" + _path.string() + "\" is unreadable (" + reason + "); ";
        if (leave) {
            line += "it is left in place for the instance using it; ";
        } else if (ec) {
            line += "it could not be kept aside (" + ec.message() + "); ";
        } else {
            line += "kept it aside as \"" + aside.string() + "\"; ";
        }
        line += leaveForOwner ? "starting from defaults" : "writing this copy's settings in its place";
        _pending.emplace_back(ELogLevel::Error, std::move(line));
    }

    struct Rule {
        Settings::IntMergeRule Int = nullptr;
        Settings::TextMergeRule Text = nullptr;
    };

    std::map<std::string, Json, std::less<>> _values;
    // Keys set or erased since the file was last read or written: what this copy has to say.
    std::set<std::string, std::less<>> _changed;
    std::map<std::string, Rule, std::less<>> _rules;
    // The file's bytes as this copy last read or wrote them; another copy's write changes them.
    std::string _onDisk;
    std::string _readError;
    std::filesystem::path _path;
    FileLock _instanceLock;
    std::vector<std::pair<ELogLevel, std::string>> _pending;
    Clock::time_point _dirtySince{};
    bool _loaded = false;
    bool _dirty = false;
    bool _anotherInstance = false;
    // Another copy wrote the file during this run (or held it when this one started).
    bool _shared = false;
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
    return WithStore([](SettingsStore& s) { return s.SaveNow(true); });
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

bool Settings::AnotherInstance() {
    return WithStore([](SettingsStore& s) { return s.AnotherInstance(); });
}

void Settings::SetMergeRule(std::string_view key, IntMergeRule rule) {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    store.SetRule(key, rule, nullptr);
}

void Settings::SetMergeRule(std::string_view key, TextMergeRule rule) {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    store.SetRule(key, nullptr, rule);
}

void Settings::ClearMergeRules() {
    SettingsStore& store = Store();
    std::lock_guard lock(store.Mutex);
    store.ClearRules();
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
