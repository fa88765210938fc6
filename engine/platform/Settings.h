#pragma once
// Stored settings: int and text values by key, kept as one JSON object in
// <data folder>/settings.json. Values keep their kind; asking for a key that holds another kind
// logs one line and replaces the value with the default asked for. The file is read on first use
// and written by Save() and, half a second after a change, by the frame loop (InstallAutoSave),
// always through a temporary file that is synced and renamed over the old one, so a crash leaves
// either the old or the new file and loses at most the last second of changes.
// An unreadable file (not JSON, not a regular file, larger than kMaxFileBytes) is renamed aside
// (settings.json.corrupt-<unix time>), reported once, and play goes on from defaults.
// Two copies of the game may share a data folder. The first holds "settings.json.lock" for its
// whole run; a later one says so once (AnotherInstance()). Every write, by either, holds the
// short "settings.json.write-lock", re-reads the file and, when another copy wrote it since this
// one last did, merges before writing: keys this copy did not change take the file's value, keys
// it changed go through their merge rule (SetMergeRule) or, without one, keep this copy's value.
// So neither copy loses what the other stored, in whichever order they save and quit.
// All calls are thread-safe (one uncontended lock).

#include <cstddef>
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

    // Writes pending changes now, merged with what another copy stored meanwhile; nothing is
    // written when nothing changed. Waits up to a second for another copy's write to finish.
    // Returns false when the file could not be written (the reason is logged once until a write
    // succeeds); the changes stay pending.
    static bool Save();
    // Save() for changes that have waited half a second; cheap when there are none. Never waits:
    // while another copy is writing, the changes stay pending for the next frame's try.
    static bool SaveIfDue();
    // Calls SaveIfDue at the start of every frame of the application loop.
    static void InstallAutoSave();
    // True when the latest write failed and its changes are still only in memory.
    static bool SaveFailed();
    // True when another copy of the game was already running on this settings file when it was
    // loaded. This copy still saves (merging); the game tells the player so.
    static bool AnotherInstance();

    // How a changed key is merged with the value another copy stored: given the file's value and
    // this copy's, a rule returns the one to keep. A value of the other kind in the file is
    // replaced by this copy's. Registering again replaces the rule.
    using IntMergeRule = int (*)(int onDisk, int ours);
    using TextMergeRule = std::string (*)(std::string_view onDisk, std::string_view ours);
    static void SetMergeRule(std::string_view key, IntMergeRule rule);
    static void SetMergeRule(std::string_view key, TextMergeRule rule);
    static void ClearMergeRules();

    // Copies the settings file as it is on disk aside (settings.json.corrupt-<unix time>) before
    // a caller mends a value it found damaged. Returns the copy's path; empty when there is no
    // file, the copy failed, or another instance owns the file.
    static std::filesystem::path KeepCopyAside();

    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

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
