#pragma once
// The engine log: info, warning and error lines with an optional tag, written to stderr and to a
// file in the data folder. Tests attach a LogCapture to compare exact texts.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ELogLevel { Info, Warning, Error };

struct LogLine {
    ELogLevel Level = ELogLevel::Info;
    std::string Tag;
    std::string Text;
};

class Log {
public:
    using Sink = std::function<void(ELogLevel, std::string_view tag, std::string_view text)>;

    static void Info(std::string_view text, std::string_view tag = {});
    static void Warning(std::string_view text, std::string_view tag = {});
    static void Error(std::string_view text, std::string_view tag = {});
    static void Write(ELogLevel level, std::string_view tag, std::string_view text);

    // Returns an id for RemoveSink. Sinks run on the calling thread under the log's lock.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Appends every line to this file as well (empty path: no file). A file that would grow past
    // `maxBytes` is renamed to "<path>.1" (replacing the one before) and started afresh, so the
    // log of a game left running takes at most twice that much room.
    static void SetFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;
    static void SetStderr(bool on);
    // Lines below this level are dropped before reaching any sink (stderr included).
    static void SetMinLevel(ELogLevel level);
    // While on, a warning or error line written before (same level, tag and text) reaches the
    // sinks but not stderr or the file: one line per distinct fault, however often it comes.
    static void SetCollapseRepeats(bool on);
};

// Records every line written while it lives. Not thread-safe to read while others write.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Texts(ELogLevel level) const;
    std::vector<std::string> Errors() const { return Texts(ELogLevel::Error); }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sink = 0;
};

}  // namespace Engine
