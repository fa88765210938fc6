// The browser page runs one copy of the game on its data folder: every lock is granted at once
// and no other copy ever asks for anything.

#include <utility>

#include "engine/platform/Instance.h"

namespace Engine {

FileLock::FileLock(FileLock&& other) noexcept : _handle(std::exchange(other._handle, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    // Letting go of a lock here frees nothing, so the two may simply trade places.
    std::swap(_handle, other._handle);
    other.Release();
    return *this;
}

FileLock FileLock::TryTake(const std::filesystem::path& /*path*/, EState& state) {
    state = EState::Held;
    return FileLock(0);
}

void FileLock::Release() { _handle = -1; }

bool InstanceChannel::Listen(const std::filesystem::path& /*dataDir*/) { return true; }
bool InstanceChannel::TakeRaiseRequest() { return false; }
bool InstanceChannel::AskToRaise(const std::filesystem::path& /*dataDir*/) { return false; }
void InstanceChannel::Close() {}

}  // namespace Engine
