/*
 * Maps sound names to the ids of the native pool, so that callers work with names and the pool
 * with numbers. LoadSound fills the map, PlaySound and GetSoundId look names up in it, and
 * unloading by name removes the entry. Until Initialize has made the pool, loading returns -1 and
 * playing does nothing.
 */
#include "game/audio/AndroidSoundTool.h"

#include <string>

#include "game/audio/SoundManager.h"

void AndroidSoundTool::Initialize() { _soundObj = GameLogic::Native::NewAudioCenter(MaxStreams); }

int32_t AndroidSoundTool::LoadSound(std::string_view soundName, std::string_view typeStr) {
    if (auto it = _soundMap.find(soundName); it != _soundMap.end()) return it->second;
    if (!_soundObj) return -1;
    std::string fileName(soundName);
    fileName += '.';
    fileName += typeStr;
    const int32_t id = _soundObj->loadSound(fileName);
    // The name alone is the key, so a later call with another typeStr still gets this id.
    _soundMap.emplace(std::string(soundName), id);
    return id;
}

void AndroidSoundTool::LoadSound(std::span<const std::string_view> soundNames, std::string_view typeStr) {
    for (std::string_view name : soundNames) LoadSound(name, typeStr);
}

void AndroidSoundTool::PlaySound(std::string_view soundName, int32_t priority) {
    SoundManager* sm = SoundManager::Instance();
    if (!sm || !sm->SoundOn || !_soundObj) return;
    auto it = _soundMap.find(soundName);
    if (it == _soundMap.end()) return;
    _soundObj->playSound(it->second, 1.0f, priority);
}

int32_t AndroidSoundTool::GetSoundId(std::string_view soundName) const {
    auto it = _soundMap.find(soundName);
    return it == _soundMap.end() ? -1 : it->second;
}

void AndroidSoundTool::UnloadSound(std::string_view soundName) {
    auto it = _soundMap.find(soundName);
    if (it == _soundMap.end()) return;
    if (_soundObj) _soundObj->unloadSound(it->second);
    // Erased last, because the pool call reads the id through the iterator, which erase
    // invalidates.
    _soundMap.erase(it);
}

void AndroidSoundTool::UnloadSound(int32_t soundId) {
    if (_soundObj) _soundObj->unloadSound(soundId);
}
