#pragma once
// The per-user data folder (stored settings, analytics, the log file). `--data-dir` wins; otherwise
// $XDG_DATA_HOME/gobble, else $HOME/.local/share/gobble. The folder is created on first use.

#include <filesystem>
#include <string_view>

namespace Engine {

class DataPaths {
public:
    // The folder given on the command line; an empty path goes back to the environment lookup.
    static void SetDataDir(const std::filesystem::path& dir);
    // The data folder, created (with its parents) the first time it is asked for. A folder that
    // cannot be created is reported once; the path is still returned and later writes report
    // their own failures.
    static std::filesystem::path DataDir();
    // `name` inside the data folder.
    static std::filesystem::path File(std::string_view name);
    // The environment lookup alone: no --data-dir, nothing created.
    static std::filesystem::path DefaultDataDir();

    // The running program's own file, symlinks resolved, so content installed beside it is found
    // however it was started (through PATH, a symlink, or a relative path). Falls back to `argv0`
    // made absolute when the system cannot say.
    static std::filesystem::path ExecutablePath(const std::filesystem::path& argv0);
};

}  // namespace Engine
