/*
 * Sends each log line to the registered sinks first, then to stderr and an optional file. All
 * settings and the open file sit in one shared state behind one lock, so lines from several
 * threads never mix. The level filter comes before everything, while the repeat filter holds back
 * only stderr and the file. The file's size is counted as lines are written, and a full file is
 * moved aside before the next line goes in. LogCapture is a sink that lives as long as its object.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_set>

#include "engine/core/SafeFile.h"

namespace Engine {
namespace {

struct LogState {
    // Recursive because sinks run with the lock held: a sink that logs enters Write again on the
    // same thread and would deadlock on a plain mutex.
    std::recursive_mutex Mutex;
    std::vector<std::pair<int, Log::Sink>> Sinks;
    int NextId = 1;
    bool ToStderr = true;
    ELogLevel MinLevel = ELogLevel::Info;
    std::ofstream File;
    std::string FilePath;
    // Bytes in the open file, counted here so that Write need not ask the disk for every line.
    size_t FileBytes = 0;
    size_t MaxFileBytes = Log::kMaxFileBytes;
    bool CollapseRepeats = false;
    std::unordered_set<std::string> Seen;  // level, tag and text of lines written while collapsing
};

// True when the line was written before while repeats collapse (and remembers it otherwise).
bool Repeated(LogState& s, ELogLevel level, std::string_view tag, std::string_view text) {
    if (!s.CollapseRepeats || level == ELogLevel::Info) return false;
    std::string key;
    key.reserve(tag.size() + text.size() + 2);
    // The level digit and the separator keep different lines apart: tag "ab" with text "c" and tag
    // "a" with text "bc" would otherwise give the same key.
    key += static_cast<char>('0' + static_cast<int>(level));
    key += tag;
    key += '\x1f';
    key += text;
    return !s.Seen.insert(std::move(key)).second;
}

// Moves a full log file aside and starts a new one.
void Rotate(LogState& s) {
    // Closed before the rename, since Windows does not rename a file that is open this way.
    s.File.close();
    std::error_code ec;
    std::filesystem::rename(s.FilePath, s.FilePath + ".1", ec);
    if (!SafeFile::NotAFile(s.FilePath).empty()) return;  // made something else meanwhile
    s.File.open(s.FilePath, std::ios::app);
    s.FileBytes = 0;
}

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(ELogLevel level) {
    switch (level) {
        case ELogLevel::Info:
            return "info";
        case ELogLevel::Warning:
            return "warning";
        case ELogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Info(std::string_view text, std::string_view tag) { Write(ELogLevel::Info, tag, text); }
void Log::Warning(std::string_view text, std::string_view tag) { Write(ELogLevel::Warning, tag, text); }
void Log::Error(std::string_view text, std::string_view tag) { Write(ELogLevel::Error, tag, text); }

void Log::Write(ELogLevel level, std::string_view tag, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    if (level < s.MinLevel) return;
    // Sinks come before the repeat check, so a capture counts every occurrence even while repeats
    // collapse.
    for (auto& [id, sink] : s.Sinks) sink(level, tag, text);
    // Must stay ahead of Repeated: a line that reached neither output is then not remembered as
    // written, and still shows once an output is turned on.
    if (!s.ToStderr && !s.File.is_open()) return;
    if (Repeated(s, level, tag, text)) return;
    std::string line;
    line.reserve(text.size() + tag.size() + 16);
    line += '[';
    line += LevelName(level);
    line += "] ";
    if (!tag.empty()) {
        line += '[';
        line += tag;
        line += "] ";
    }
    line += text;
    line += '\n';
    if (s.ToStderr) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.File.is_open()) {
        // With a limit of 100, 90 bytes present and a line of 20, 110 is too much and the line
        // opens the new file. An empty file is never rotated, so a line longer than the limit is
        // still written whole.
        if (s.FileBytes > 0 && s.FileBytes + line.size() > s.MaxFileBytes) Rotate(s);
        s.File << line;
        // Flushed per line so that the last lines are in the file if the program crashes.
        s.File.flush();
        s.FileBytes += line.size();
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    int id = s.NextId++;
    s.Sinks.emplace_back(id, std::move(sink));
    return id;
}

// Ids are not handed out twice, so a stale or unknown id removes nothing.
void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    std::erase_if(s.Sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetFile(const std::string& path, size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    if (s.File.is_open()) s.File.close();
    s.FilePath = path;
    s.MaxFileBytes = maxBytes;
    s.FileBytes = 0;
    if (path.empty()) return;
    // Opening a FIFO for writing waits for a reader; a device is no log either.
    if (const std::string kind = SafeFile::NotAFile(path); !kind.empty()) {
        s.FilePath.clear();
        // Written straight to stderr, so it shows whatever the minimum level or the stderr switch
        // says.
        std::fprintf(stderr, "[error] Log: '%s' is %s, not a file; this run logs to the screen only\n",
                     path.c_str(), kind.c_str());
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A log left by an earlier run counts towards the limit; if there is none, the size query
    // fails and the count stays 0.
    if (!ec) s.FileBytes = static_cast<size_t>(size);
    if (s.FileBytes >= maxBytes) {
        Rotate(s);
    } else {
        s.File.open(path, std::ios::app);
    }
}

void Log::SetStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    s.ToStderr = on;
}

void Log::SetCollapseRepeats(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    s.CollapseRepeats = on;
    // Cleared on either switch, so each collapsing period shows every fault once again.
    s.Seen.clear();
}

void Log::SetMinLevel(ELogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.Mutex);
    s.MinLevel = level;
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](ELogLevel level, std::string_view tag, std::string_view text) {
        _lines.push_back({level, std::string(tag), std::string(text)});
    });
}

// The sink holds `this`, so it has to be gone before the captured lines are destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<std::string> LogCapture::Texts(ELogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.Level == level) out.push_back(l.Text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : _lines)
        if (l.Text == text) ++n;
    return n;
}

}  // namespace Engine
