/*
 * Plays effects and music along separate routes. Effect names go through AndroidSoundTool to the
 * native pool, while loaded clips and music play on two engine sources that Initialize creates and
 * sets from the stored switches. Music asked for by name goes to SoundLoader, which reads the file
 * and hands the clip to PlayMusic(clip), the one place here that changes the music source's clip.
 * SoundOn and MusicOn are mirrored in the sources' mutes and in the settings.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/NativePlugin.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"

namespace {

Engine::AudioSource* MakeSource(Engine::Transform& parent, const char* name) {
    Engine::SceneObject* node = Engine::SceneObject::Create(name, &parent);
    return node->AddComponent<Engine::AudioSource>();
}

}  // namespace

SoundManager::~SoundManager() { _soundLoader.CancelLoads(); }

// The music callback holds a raw pointer to this manager, so pending loads are cancelled here as
// well as in the destructor. The second call then finds an empty list.
void SoundManager::OnDestroyed() { _soundLoader.CancelLoads(); }

void SoundManager::Initialize() {
    // A repeated call keeps live sources and makes a new one only where the handle is empty.
    if (!_soundSource) _soundSource = MakeSource(GetTransform(), "_soundSource");
    if (!_musicSource) _musicSource = MakeSource(GetTransform(), "_musicSource");
    // Only a stored 1 means on; a missing key reads as 1. The mute is set at once so that source
    // and switch agree from the start.
    SoundOn = Engine::Settings::GetInt(SoundStateKey, 1) == 1;
    _soundSource->SetMute(!SoundOn);
    MusicOn = Engine::Settings::GetInt(MusicStateKey, 1) == 1;
    _musicSource->SetMute(!MusicOn);
    _musicSource->SetVolume(MusicVolume);
    _soundLoader.Initialize(this);
}

Engine::AudioSource* SoundManager::SoundSource() const { return _soundSource.Get(); }
Engine::AudioSource* SoundManager::MusicSource() const { return _musicSource.Get(); }

// Effects played by name do not pass through _soundSource, so its mute does not reach them; the
// SoundOn test is what silences them.
void SoundManager::PlayOneShot(std::string_view name, int priority) {
    if (name.empty() || !SoundOn) return;
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) tool->PlaySound(name, priority);
}

void SoundManager::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!SoundOn || !clip) return;
    if (Engine::AudioSource* source = _soundSource.Get()) source->PlayOneShot(clip);
}

void SoundManager::PlayMusic(std::string_view name) {
    if (name.empty()) return;
    Engine::AudioSource* source = _musicSource.Get();
    // Works because LoadBgm names each clip after the music asked for, without folder or type:
    // asking for "bgm" while a clip named "bgm" is set loads nothing.
    if (source && source->Clip() && source->Clip()->Name() == name) return;
    _soundLoader.LoadBgm(name, [this](const std::shared_ptr<Engine::AudioClip>& clip) { PlayMusic(clip); });
}

void SoundManager::PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip) {
    Engine::AudioSource* source = _musicSource.Get();
    if (!source || !clip) return;
    // The old clip's data is released only when a different clip takes over; passing the current
    // clip again must not drop the data about to be played.
    if (const std::shared_ptr<Engine::AudioClip>& old = source->Clip(); old && old != clip)
        old->UnloadAudioData();
    source->SetLoop(true);
    source->SetClip(clip);
    source->Play();
}

void SoundManager::SetSoundState(bool isOn) {
    SoundOn = isOn;
    if (Engine::AudioSource* source = _soundSource.Get()) source->SetMute(!isOn);
    Engine::Settings::SetInt(SoundStateKey, isOn ? 1 : 0);
}

void SoundManager::SetMusicState(bool isOn) {
    MusicOn = isOn;
    if (Engine::AudioSource* source = _musicSource.Get()) source->SetMute(!isOn);
    Engine::Settings::SetInt(MusicStateKey, isOn ? 1 : 0);
    // Raised last, so listeners already find the new MusicOn, mute and stored setting.
    OnMusicStateChange.Invoke(isOn);
}

void SoundManager::LoadTmpAudioClip(std::string_view name) { _soundLoader.LoadTmpAudioClip(name); }
void SoundManager::CleanTmpAudioClip() { _soundLoader.CleanTmpAudioClip(); }

// ---- SoundLoader ----

void SoundManager::SoundLoader::Initialize(SoundManager* sm) {
    _soundMgr = sm;
    // The tool is set up before the preload, whose LoadSound calls go to it.
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) tool->Initialize();
    PreloadAllSounds();
}

void SoundManager::SoundLoader::PreloadAllSounds() {
    for (std::string_view name : GameLogic::Const::Sound::AllEffectSounds) LoadAudioClip(name);
}

void SoundManager::SoundLoader::LoadAudioClip(std::string_view name) {
    if (name.empty()) return;
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) tool->LoadSound(name, FileType);
}

void SoundManager::SoundLoader::LoadBgm(std::string_view name,
                                        std::function<void(std::shared_ptr<Engine::AudioClip>)> callback) {
    std::string path(GameLogic::Native::SoundFolder);
    path += '/';
    path += name;
    path += '.';
    path += FileType;
    // Name and path are copied into the callback, since the caller's string_view may be gone when
    // the load ends.
    auto onDone = [soundName = std::string(name), path,
                   callback = std::move(callback)](Engine::AudioClipRequest& request) {
        if (!request.Succeeded()) {
            GameLogic::MDebug::LogError(request.Error() + " " + path);
            return;
        }
        const std::shared_ptr<Engine::AudioClip>& clip = request.Clip();
        clip->SetName(soundName);
        if (callback) callback(clip);
    };
    // Finished requests are dropped here, not from their own callback, which the request owns.
    std::erase_if(_requests, [](const auto& r) { return r->IsDone(); });
    std::shared_ptr<Engine::AudioClipRequest> request = Engine::AudioClip::LoadAsync(path, std::move(onDone));
    if (request && !request->IsDone()) _requests.push_back(std::move(request));
}

void SoundManager::SoundLoader::CancelLoads() {
    for (const auto& request : _requests) request->Cancel();
    _requests.clear();
}

void SoundManager::SoundLoader::LoadTmpAudioClip(std::string_view name) {
    // Each name is listed once, so CleanTmpAudioClip asks for one unload per name however often it
    // was requested.
    if (std::find(_tmpAudios.begin(), _tmpAudios.end(), name) != _tmpAudios.end()) return;
    _tmpAudios.emplace_back(name);
    LoadAudioClip(name);
}

void SoundManager::SoundLoader::CleanTmpAudioClip() {
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance())
        for (auto it = _tmpAudios.rbegin(); it != _tmpAudios.rend(); ++it) tool->UnloadSound(*it);
    _tmpAudios.clear();
}
