#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#if GOBBLE_WEB
#include "engine/platform/web/Browser.h"
#endif

namespace Engine {
namespace {

// Takes the error number by value, so it is read before the string work here can change errno.
std::string ErrnoText(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(err);
}

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    // Closes now and reports the result: on some file systems a failed write only shows here.
    int Close() {
        const int rc = ::close(_fd);
        // Keeps the destructor from closing the number again, when another thread may already have
        // been given it.
        _fd = -1;
        return rc;
    }

private:
    int _fd;
};

// A write may take only part of the bytes: if 4096 of 10000 go out, the loop continues with the
// other 5904. On false, errno still holds the reason. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string SyncFolder(const std::filesystem::path& dir) {
    // A target without a folder part has an empty parent path, which means the current folder.
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return ErrnoText("Could not open folder", dir, errno);
    // EINVAL means that this file system cannot sync a folder, which is not treated as a failure.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return ErrnoText("Could not sync folder", dir, errno);
    return {};
}

}  // namespace

std::string AtomicFile::TempPrefixFor(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp";
}

int AtomicFile::RemoveStrayTempFiles(const std::filesystem::path& target) {
    const std::string prefix = TempPrefixFor(target);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    int removed = 0;
    // A folder that cannot be opened or read further ends the loop through `ec` instead of
    // throwing, and the count covers what was removed up to then.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError) && std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

std::string AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes,
                              bool stopAfterTempFile) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    {
        // O_EXCL: a name that somehow exists already belongs to someone else's write.
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.Get() < 0) return ErrnoText("Could not create", tmp, errno);
        std::string error;
        if (!WriteAll(fd.Get(), bytes)) {
            error = ErrnoText("Could not write", tmp, errno);
        } else if (::fsync(fd.Get()) != 0) {
            error = ErrnoText("Could not sync", tmp, errno);
        } else if (fd.Close() != 0) {
            error = ErrnoText("Could not close", tmp, errno);
        }
        if (!error.empty()) {
            ::unlink(tmp.c_str());
            return error;
        }
    }
    if (stopAfterTempFile) return {};
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return ErrnoText("Could not replace", target, err);
    }
#if GOBBLE_WEB
    // In the browser the folder is a copy in memory; the write lasts once it reaches the
    // browser's storage.
    Browser::PersistDataFolder();
#endif
    // The new contents are in place; a failed folder sync only weakens durability, but callers
    // still hear about it.
    return SyncFolder(target.parent_path());
}

bool AtomicFile::Read(const std::filesystem::path& path, std::string& out, std::string& error, bool& missing,
                      size_t maxBytes) {
    out.clear();
    error.clear();
    missing = false;
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait forever. It changes nothing
    // for a regular file, and everything else is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        // ENOENT also covers a missing parent folder. The call still returns false with `error`
        // set, so callers that accept an absent file must check `missing`.
        missing = errno == ENOENT;
        error = ErrnoText("Could not open", path, errno);
        return false;
    }
    struct stat st {};
    // Inspects the open descriptor rather than the path, so the file checked is the one read even
    // if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &st) != 0) {
        error = ErrnoText("Could not inspect", path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "\"" + path.string() + "\" is not a regular file";
        return false;
    }
    const std::string tooLarge =
        "\"" + path.string() + "\" is larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses early, before any reading; a file of exactly `maxBytes` passes.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = tooLarge;
        return false;
    }
    // The reported size is only a hint for memory: the loop reads until end of file, whatever the
    // size said.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("Could not read", path, errno);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            out.clear();
            error = tooLarge;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace Engine
