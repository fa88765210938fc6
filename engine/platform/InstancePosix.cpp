/*
 * Holds locks with flock() on a named file and passes raise requests between copies over a Unix
 * datagram socket. A FileLock owns one descriptor, and closing it drops the lock. Listener and
 * sender never exchange an address: both derive the same socket name from the data folder through
 * AddressFor. Listen must have bound that name before AskToRaise can succeed; the requests then
 * wait in gListenFd's queue until TakeRaiseRequest reads them.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "engine/platform/Instance.h"

namespace Engine {

FileLock::FileLock(FileLock&& other) noexcept : _handle(std::exchange(other._handle, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Overwriting the handle without this would leak the descriptor and keep its lock held.
        Release();
        _handle = std::exchange(other._handle, -1);
    }
    return *this;
}

FileLock FileLock::TryTake(const std::filesystem::path& path, EState& state) {
    std::error_code ec;
    // The error is ignored because a folder that could not be made shows up as a failed open()
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // O_NONBLOCK: a lock name that someone made a FIFO must not stop the game at open().
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        state = EState::Failed;
        return {};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        state = EState::Held;
        return FileLock(fd);
    }
    // Saved first, since close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    state = err == EWOULDBLOCK ? EState::Busy : EState::Failed;
    return {};
}

void FileLock::Release() {
    if (_handle >= 0) ::close(_handle);
    _handle = -1;
}

namespace {

int gListenFd = -1;

// A name in the system's abstract socket space, so nothing is left in the data folder and long
// folder paths fit: the same folder always gives the same name.
socklen_t AddressFor(const std::filesystem::path& dataDir, sockaddr_un& addr) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(dataDir, ec);
    if (ec) canonical = std::filesystem::absolute(dataDir, ec);
    const std::string key = canonical.string();
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a: stable across builds and compilers
    for (const char c : key) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and change the
        // hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[48];
    const int n = std::snprintf(name, sizeof(name), "gobble-%u-%016llx", static_cast<unsigned>(::getuid()),
                                static_cast<unsigned long long>(hash));
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name, static_cast<size_t>(n));  // sun_path[0] = 0: abstract
    // An abstract name is every byte within this length, so trailing zeros must not be counted.
    // For uid 1000 the text is 7 + 4 + 1 + 16 = 28 bytes, after the leading zero.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
}

constexpr char kRaise[] = "raise";

}  // namespace

bool InstanceChannel::Listen(const std::filesystem::path& dataDir) {
    // A socket still bound from an earlier call would make bind() fail for the same folder.
    Close();
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    const socklen_t len = AddressFor(dataDir, addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return false;
    }
    gListenFd = fd;
    return true;
}

bool InstanceChannel::TakeRaiseRequest() {
    if (gListenFd < 0) return false;
    bool asked = false;
    char buf[16];
    // Empties the queue until recv() fails, normally because nothing is left, so several waiting
    // requests give a single true.
    for (;;) {
        const ssize_t n = ::recv(gListenFd, buf, sizeof(buf), MSG_DONTWAIT);
        if (n < 0) break;
        if (static_cast<size_t>(n) == sizeof(kRaise) - 1 && std::memcmp(buf, kRaise, sizeof(kRaise) - 1) == 0)
            asked = true;
    }
    return asked;
}

bool InstanceChannel::AskToRaise(const std::filesystem::path& dataDir) {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    const socklen_t len = AddressFor(dataDir, addr);
    const ssize_t n = ::sendto(fd, kRaise, sizeof(kRaise) - 1, MSG_DONTWAIT | MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&addr), len);
    ::close(fd);
    // True means the request was queued, not that the listener has acted on it.
    return n == static_cast<ssize_t>(sizeof(kRaise) - 1);
}

void InstanceChannel::Close() {
    if (gListenFd >= 0) ::close(gListenFd);
    gListenFd = -1;
}

}  // namespace Engine
