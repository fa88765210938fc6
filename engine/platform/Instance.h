#pragma once
// What one running copy of the game knows of other copies on the same data folder.
//
// - FileLock: an advisory lock named by a file. The first copy holds "settings.json.lock" for its
//   whole run, so a later copy learns that it is not alone; every write of the stored settings
//   holds "settings.json.write-lock" for as long as it takes, so two copies never interleave a
//   read-merge-write. The system drops a lock when its holder ends, even by a kill.
// - InstanceChannel: the first copy listens; a later one asks it to bring its window to the front.
//
// Desktop builds implement both with file locks and a local socket (InstancePosix.cpp). A
// platform that only ever runs one copy (a browser page) links a version in which every lock is
// granted at once and the channel carries nothing.

#include <filesystem>

namespace Engine {

class FileLock {
public:
    enum class EState { Held, Busy, Failed };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock named by `path` (the file is made when missing) without waiting: Busy when
    // another process holds it, Failed when the file cannot be made or locked at all.
    static FileLock TryTake(const std::filesystem::path& path, EState& state);

    bool Held() const { return _handle >= 0; }
    void Release();

private:
    explicit FileLock(int handle) : _handle(handle) {}
    int _handle = -1;
};

class InstanceChannel {
public:
    // The copy that holds the data folder answers requests from later copies. False when the
    // channel cannot be opened (the game runs on without it).
    static bool Listen(const std::filesystem::path& dataDir);
    // True once for each request to come to the front received since the last call. Cheap: one
    // call per frame of the listening copy.
    static bool TakeRaiseRequest();
    // A later copy asks the one listening on `dataDir` to come to the front. False when none
    // listens (it quit meanwhile, or it runs without a window channel).
    static bool AskToRaise(const std::filesystem::path& dataDir);
    // Stops listening.
    static void Close();
};

}  // namespace Engine
