#pragma once
// Background music and effect sounds, with the player's two switches kept in the stored settings
// ("key_soundstate", "key_musicstate": 1 = on, default on). Music plays on a looping engine audio
// source from "Sound/<name>.mp3", loaded off the main thread; switching it off only mutes it, so it
// is heard again at once when switched on. Effect sounds are preloaded into the native sound pool
// (AndroidSoundTool) and played there by name; switching sound off stops new ones from starting.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/core/GameEvent.h"
#include "game/core/MonoSingleton.h"

namespace Engine {
class AudioSource;
class AudioClip;
class AudioClipRequest;
}  // namespace Engine

class SoundManager : public MonoSingleton<SoundManager> {
public:
    static constexpr std::string_view SoundStateKey = "key_soundstate";
    static constexpr std::string_view MusicStateKey = "key_musicstate";
    static constexpr std::string_view FileType = "mp3";
    // The music's volume: the bed the effects sit a little below (see Native::EffectGain).
    static constexpr float MusicVolume = 0.8f;

    // Loads music files and effect sounds for its manager.
    class SoundLoader {
    public:
        // Sets up the native sound pool and preloads every effect sound.
        void Initialize(SoundManager* sm);
        void PreloadAllSounds();
        // An empty name is ignored; a name loads once.
        void LoadAudioClip(std::string_view name);
        // Loads "<folder>/<name>.mp3" off the main thread; `callback` gets the clip, named `name`.
        // A file that cannot be read logs "<error> <path>" and the callback is not called.
        void LoadBgm(std::string_view name, std::function<void(std::shared_ptr<Engine::AudioClip>)> callback);
        void LoadTmpAudioClip(std::string_view name);
        // Unloads the temporary sounds, last loaded first.
        void CleanTmpAudioClip();
        const std::vector<std::string>& TmpAudios() const { return _tmpAudios; }
        // Music loads not yet finished.
        size_t PendingLoads() const {
            size_t n = 0;
            for (const auto& r : _requests) n += r->IsDone() ? 0 : 1;
            return n;
        }
        void CancelLoads();

    private:
        std::vector<std::string> _tmpAudios;
        SoundManager* _soundMgr = nullptr;
        std::vector<std::shared_ptr<Engine::AudioClipRequest>> _requests;
    };

    bool SoundOn = true;
    bool MusicOn = true;
    Extend::Event::GameEvent<bool> OnMusicStateChange;

    ~SoundManager() override;

    void Initialize() override;
    // Plays an effect sound in the native pool if the name is not empty and sound is on.
    void PlayOneShot(std::string_view name, int priority = 1);
    // Plays a loaded clip once on the sound source, if sound is on.
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip);
    // Starts the music of that name unless it is the current music already.
    void PlayMusic(std::string_view name);
    // Replaces the current music (its audio data is released) and plays `clip` on a loop.
    void PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip);
    void SetSoundState(bool isOn);
    void SetMusicState(bool isOn);
    void LoadTmpAudioClip(std::string_view name);
    void CleanTmpAudioClip();

    SoundLoader& mSoundLoader() { return _soundLoader; }
    Engine::AudioSource* SoundSource() const;
    Engine::AudioSource* MusicSource() const;

    void OnDestroyed() override;

private:
    Engine::Handle<Engine::AudioSource> _soundSource;
    Engine::Handle<Engine::AudioSource> _musicSource;
    SoundLoader _soundLoader;
};
