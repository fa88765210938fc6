/*
 * Opens files and refuses what is not a regular file, then reads them whole or line by line within
 * byte limits. OpenForReading is the shared gate: ReadAll and LineReader::Open both take their
 * descriptor from it. In LineReader, Fill appends chunks to _buffer, and Next and AtEnd consume
 * them by moving _start forward. A reader must be given its source through Open or OpenText before
 * Next is called, and an error it meets ends the reading for good.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

// Null means a regular file, so callers treat any non-null text as the reason to refuse.
const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string NotAFileText(const std::filesystem::path& path, const char* kind) {
    return Quoted(path) + " is " + kind + ", not a file";
}

constexpr size_t kChunk = size_t{64} << 10;

}  // namespace

// A path that cannot be examined gives the same empty answer as a regular file, so an empty result
// does not prove that the file exists.
std::string SafeFile::NotAFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    const char* kind = KindOf(st.st_mode);
    return kind ? kind : std::string();
}

int SafeFile::OpenForReading(const std::filesystem::path& path, std::string& error, bool& missing) {
    missing = false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, out of reach of
    // any signal handler. The descriptor is checked before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = Quoted(path) + " cannot be read: " + std::strerror(errno);
        return -1;
    }
    // The check runs on the open descriptor and not on the path again, so what was examined is
    // what will be read, even if the path is replaced in between.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Quoted(path) + " cannot be read: " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (const char* kind = KindOf(st.st_mode)) {
        error = NotAFileText(path, kind);
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was wanted only for the open. It is taken off again so that later reads
    // behave as plain blocking ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The text in out counts only when the result is true: a failure partway through leaves the part
// read so far in it.
bool SafeFile::ReadAll(const std::filesystem::path& path, std::string& out, std::string& error,
                       size_t maxBytes) {
    out.clear();
    bool missing = false;
    const int fd = OpenForReading(path, error, missing);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = Quoted(path) + " is " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[kChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        // A signal can interrupt a read before it delivers data; that is no failure, so the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Quoted(path) + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = Quoted(path) + " is more than the " + std::to_string(maxBytes) + " bytes allowed";
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string SafeFile::CheckOutput(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    const char* kind = KindOf(st.st_mode);
    return kind ? NotAFileText(path, kind) : std::string();
}

LineReader::~LineReader() {
    if (_fd >= 0) ::close(_fd);
}

// A reader serves one source. Nothing here resets the buffer, the counters or the end flag, so use
// a fresh reader for each file. After a failed open, Next returns Error at once because _error is
// set.
bool LineReader::Open(const std::filesystem::path& path, Limits limits) {
    _limits = limits;
    _fd = SafeFile::OpenForReading(path, _error, _missing);
    return _fd >= 0;
}

// Only a view is kept, so the caller's text must outlive the reading.
void LineReader::OpenText(std::string_view text, Limits limits) {
    _limits = limits;
    _text = text;
    _fromText = true;
}

// Returns true when bytes were added to _buffer. False means either the end or a failed read, and
// callers look at _error to tell them apart.
bool LineReader::Fill() {
    if (_eof) return false;
    // Dropping the bytes already consumed keeps the buffer down to the unfinished line plus one
    // new chunk, whatever the file's size.
    if (_start > 0) {
        _buffer.erase(0, _start);
        _start = 0;
    }
    size_t got = 0;
    if (_fromText) {
        got = std::min(kChunk, _text.size());
        _buffer.append(_text.data(), got);
        _text.remove_prefix(got);
    } else {
        const size_t at = _buffer.size();
        _buffer.resize(at + kChunk);
        ssize_t n = 0;
        do {
            n = ::read(_fd, _buffer.data() + at, kChunk);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            _buffer.resize(at);
            _error = std::string("cannot be read: ") + std::strerror(errno);
            _eof = true;
            return false;
        }
        got = static_cast<size_t>(n);
        _buffer.resize(at + got);
    }
    if (got == 0) {
        _eof = true;
        return false;
    }
    _total += got;
    if (_total > _limits.MaxTotalBytes) {
        // The lines within the limit are still read; the one it cuts is refused.
        const uint64_t over = _total - _limits.MaxTotalBytes;
        // With a limit of 100000 and two full chunks of 65536, _total is 131072 and over is 31072,
        // so the buffer loses its last 31072 bytes and just the first 100000 of the input are ever
        // handed out.
        _buffer.resize(_buffer.size() - static_cast<size_t>(std::min<uint64_t>(over, got)));
        _overLimit = true;
        _eof = true;
    }
    return true;
}

LineReader::EResult LineReader::Next(std::string_view& line) {
    if (!_error.empty()) return EResult::Error;
    for (;;) {
        const size_t nl = _buffer.find('\n', _start);
        if (nl != std::string::npos) {
            // The '\n' is not counted: a line of exactly MaxLineBytes passes, one byte more is
            // refused.
            if (nl - _start > _limits.MaxLineBytes) break;
            _line.assign(_buffer, _start, nl - _start);
            _start = nl + 1;
            ++_lineNo;
            _lineEnded = true;
            line = _line;
            return EResult::Line;
        }
        // An unfinished line is measured before more is read, so input without any '\n' cannot
        // make the buffer grow without bound.
        if (_buffer.size() - _start > _limits.MaxLineBytes) break;
        if (!Fill()) {
            if (!_error.empty()) return EResult::Error;
            // This comes before the end test because the cut may fall right after a '\n'. The
            // buffer is then empty, and the reading would otherwise pass for a complete file.
            if (_overLimit) {
                _error = "longer than the " + std::to_string(_limits.MaxTotalBytes) +
                         " bytes allowed (at line " + std::to_string(_lineNo + 1) + ")";
                return EResult::Error;
            }
            // "a\nb" gives "a", then "b" with _lineEnded false, while "a\nb\n" gives the same two
            // lines and then End, with no empty third line.
            if (_start >= _buffer.size()) return EResult::End;
            _line.assign(_buffer, _start, std::string::npos);
            _start = _buffer.size();
            ++_lineNo;
            _lineEnded = false;
            line = _line;
            return EResult::Line;
        }
    }
    _error = "line " + std::to_string(_lineNo + 1) + " is longer than " +
             std::to_string(_limits.MaxLineBytes) + " bytes";
    return EResult::Error;
}

// Blank chunks are consumed on the way, and their newlines are added to _lineNo so that later
// error messages still name the right line. When other text turns up, the buffer it lies in is
// left for Next.
bool LineReader::AtEnd() {
    for (;;) {
        const size_t at = _buffer.find_first_not_of(" \t\r\n", _start);
        if (at != std::string::npos) return false;
        _lineNo += static_cast<int>(
            std::count(_buffer.begin() + static_cast<std::ptrdiff_t>(_start), _buffer.end(), '\n'));
        _start = _buffer.size();
        // A failed read or a file cut at the limit is not a clean end, so both answer false.
        if (!Fill()) return _error.empty() && !_overLimit;
    }
}

}  // namespace Engine
