#pragma once
// The effect-sound pool: every effect sound is loaded into the native sound pool once and played
// there by name. The ids the pool returns are kept and passed back unchanged.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/audio/NativePlugin.h"
#include "game/core/MonoSingleton.h"

class AndroidSoundTool : public MonoSingleton<AndroidSoundTool> {
public:
    static constexpr int32_t MaxStreams = 10;

    // Creates the native sound pool. Called once by the sound loader before any other call.
    void Initialize() override;
    bool IsInitialized() const { return _soundObj != nullptr; }

    // The id of a loaded name without asking the pool again; else loads "<name>.<typeStr>".
    int32_t LoadSound(std::string_view soundName, std::string_view typeStr = "mp3");
    void LoadSound(std::span<const std::string_view> soundNames, std::string_view typeStr = "mp3");
    // Plays at volume 1 when the sound switch is on and the name is loaded; else nothing.
    void PlaySound(std::string_view soundName, int32_t priority = 1);
    // -1 when the name is not loaded.
    int32_t GetSoundId(std::string_view soundName) const;
    // Unloads a loaded name (a later load reads the file again); an unknown name does nothing.
    void UnloadSound(std::string_view soundName);
    void UnloadSound(int32_t soundId);

    const std::map<std::string, int32_t, std::less<>>& SoundMap() const { return _soundMap; }

private:
    std::unique_ptr<GameLogic::Native::IAudioCenter> _soundObj;
    std::map<std::string, int32_t, std::less<>> _soundMap;
};
