#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file beside the target,
// which is synced, renamed over the target, and the folder is synced so the rename itself lasts.
// A reader sees either the old file or the new one, never a mix.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Every temporary file a write of `target` goes through is named "<target>.tmp-<pid>-<n>",
    // unique per process and write, so two writers never share one. Readers of `target` never look
    // at them; RemoveStrayTempFiles clears the ones a crash left behind.
    static std::string TempPrefixFor(const std::filesystem::path& target);
    // Removes every temporary file of `target` still lying beside it. Only safe while no other
    // process may be writing `target` (the caller holds its lock). Returns how many were removed.
    static int RemoveStrayTempFiles(const std::filesystem::path& target);

    // Replaces `target` with `bytes`. Returns an empty string on success, otherwise the reason
    // (the temporary file is removed and `target` is left as it was). `stopAfterTempFile` ends
    // the write right after the temporary file is synced, as a crash at that moment would, so
    // tests can check what survives.
    static std::string Write(const std::filesystem::path& target, std::string_view bytes,
                             bool stopAfterTempFile = false);

    // Reads all of `path`. Returns false with `error` set when the file cannot be read;
    // `missing` tells apart a file that does not exist (not an error for most callers). Anything
    // but a regular file (a folder, a pipe, a device) is refused without waiting on it, and so is
    // a file of more than `maxBytes`.
    static bool Read(const std::filesystem::path& path, std::string& out, std::string& error, bool& missing,
                     size_t maxBytes = kDefaultMaxBytes);

    static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;
};

}  // namespace Engine
