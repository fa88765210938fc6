#pragma once
// Stored settings: int and text values by key, kept as one JSON object in
// <data folder>/settings.json. Values keep their kind; asking for a key under the other kind gives
// the default. The file is read on first use and written only by Save(), through a temporary file
// that is synced and renamed over the old one, so a crash leaves either the old or the new file.
// An unreadable file is renamed aside (settings.json.corrupt-<unix time>), reported once, and
// play goes on from defaults. All calls are thread-safe (one uncontended lock).

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Settings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any kind.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes pending changes; nothing is written when nothing changed. Returns false (after
    // logging the reason) when the file could not be written; the changes stay pending.
    static bool Save();

    // Replaces everything in memory with the contents of `file` and makes it the file Save writes.
    // Without a call, the first use loads <data folder>/settings.json.
    static void Load(const std::filesystem::path& file);
    // The file in use (empty before the first use).
    static std::filesystem::path FilePath();
    // Forgets everything in memory without saving; the next use loads lazily again. Simulates a
    // restart in tests.
    static void Unload();

    // Test-only: the next Save stops right after its temporary file is written and synced, as if
    // the process died there. Save returns false and the changes stay pending.
    static void InterruptNextSaveAfterTempFile();
};

}  // namespace Engine
