#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to a temporary file beside the target,
// which is synced, renamed over the target, and the folder is synced so the rename itself lasts.
// A reader sees either the old file or the new one, never a mix.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // The temporary file a write of `target` goes through. Readers of `target` never look at it;
    // a stray one left by a crash is simply overwritten by the next write.
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);

    // Replaces `target` with `bytes`. Returns an empty string on success, otherwise the reason
    // (the temporary file is removed and `target` is left as it was). `stopAfterTempFile` ends
    // the write right after the temporary file is synced, as a crash at that moment would, so
    // tests can check what survives.
    static std::string Write(const std::filesystem::path& target, std::string_view bytes,
                             bool stopAfterTempFile = false);

    // Reads all of `path`. Returns false with `error` set when the file cannot be read;
    // `missing` tells apart a file that does not exist (not an error for most callers).
    static bool Read(const std::filesystem::path& path, std::string& out, std::string& error, bool& missing);
};

}  // namespace Engine
