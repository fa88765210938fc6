#pragma once
// Opening files that come from outside (input scripts, recordings, content, the data folder's own
// files) without ever waiting on them, and reading them within limits.
//
// Only regular files are read or written: a FIFO would block the game in open() or read() until
// someone writes to it (and a blocked open ignores the quit signals' handler), a device can be
// endless or swallow writes, a folder is no file. Each is refused with one line naming the path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class SafeFile {
public:
    // What `path` is when it exists and is not a regular file ("a folder", "a FIFO", "a device",
    // "a socket"), else empty. Symbolic links are followed.
    static std::string NotAFile(const std::filesystem::path& path);

    // Opens an existing regular file for reading without blocking on what it turns out to be.
    // Returns a descriptor, or -1 with `error` set ("'x' is a FIFO, not a file", "'x' cannot be
    // read: <reason>"); `missing` tells apart a file that does not exist.
    static int OpenForReading(const std::filesystem::path& path, std::string& error, bool& missing);

    // Reads the whole of a regular file, refused before anything is read when it is larger than
    // `maxBytes` ("'x' is 314572800 bytes, more than the 67108864 allowed").
    static bool ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                        size_t maxBytes);

    // For a file the game is about to create or replace: empty when `path` does not exist or is a
    // regular file, otherwise why it is refused ("'x' is a device, not a file").
    static std::string CheckOutput(const std::filesystem::path& path);

    // Text assets (scenes, tables, templates, trees): far above any the game ships.
    static constexpr size_t kMaxContentBytes = size_t{64} << 20;
};

// Reads a file line by line in fixed memory: a line longer than the per-line limit or a file
// longer than the total limit ends the reading with an error naming the line.
class LineReader {
public:
    struct Limits {
        size_t MaxLineBytes = size_t{64} << 10;
        uint64_t MaxTotalBytes = uint64_t{256} << 20;
    };
    enum class EResult { Line, End, Error };

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False with Error() set when the file cannot be opened (see SafeFile::OpenForReading).
    bool Open(const std::filesystem::path& path, Limits limits);
    // Reads from memory instead (tests, fuzzing); the same limits apply.
    void OpenText(std::string_view text, Limits limits);
    // The next line, without its '\n' (valid until the next call). End once the file is done;
    // Error with Error() set ("line 12 is longer than 65536 bytes").
    EResult Next(std::string_view& line);

    // The number of the line last returned (the first is 1).
    int LineNumber() const { return _lineNo; }
    // False when the line last returned was the file's last and had no '\n' (cut short).
    bool LineEnded() const { return _lineEnded; }
    // True when nothing but blank space follows the line last returned.
    bool AtEnd();
    const std::string& Error() const { return _error; }
    bool Missing() const { return _missing; }

private:
    bool Fill();

    int _fd = -1;
    std::string_view _text;  // OpenText's input
    bool _fromText = false;
    Limits _limits;
    std::string _buffer;  // bytes read and not yet returned, from _start
    size_t _start = 0;
    std::string _line;
    uint64_t _total = 0;
    int _lineNo = 0;
    bool _eof = false;
    bool _lineEnded = true;
    bool _missing = false;
    bool _overLimit = false;
    std::string _error;
};

}  // namespace Engine
