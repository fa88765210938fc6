#pragma once
// The native sound-pool and vibrator objects that AndroidSoundTool and VibratorTool talk to, with
// the calls those tools make on them. On a phone these would be objects of the app's plugin
// classes; here the engine serves them: the sound pool is an Engine::SoundPool whose files are the
// game's "Sound/" folder, and the vibrator is the engine's rumble service. Tests install their own
// objects through the factories to observe every call.
//
// How each call maps onto the engine:
//   new AudioCenter(maxStreams, activity) → Engine::SoundPool(maxStreams)
//   loadSound("eat.mp3")                  → SoundPool::Load("Sound/eat.mp3"), the returned id as is
//   playSound(id, volume, priority)       → SoundPool::Play(id, volume × EffectGain, priority), once,
//                                           normal rate; a sound already started in this frame is
//                                           not started again
//   unloadSound(id)                       → SoundPool::Unload(id)
//   VibratorActivity.getInstance("Main")  → the one engine-backed vibrator
//   StartShock(ms, amplitude)             → Engine::Vibration::Vibrate(ms); the engine's rumble has
//                                           no amplitude, so it is not passed on

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace GameLogic::Native {

// The plugin's class names, as the bridge looks them up.
inline constexpr std::string_view AudioCenterClass = "com.plugins.plugengine.vibrator.AudioCenter";
inline constexpr std::string_view VibratorActivityClass = "com.plugins.plugengine.vibrator.VibratorActivity";
// The folder under the asset root that holds the sound files.
inline constexpr std::string_view SoundFolder = "Sound";
// The engine-served pool plays effects at this share of the volume asked for, so that they sit a
// little below the music (MusicVolume of the sound manager) and several fit in the mix at once.
inline constexpr float EffectGain = 0.55f;

class IAudioCenter {
public:
    virtual ~IAudioCenter() = default;
    // `fileName` is the sound name, "." and the file type ("eat.mp3"); returns the sound id.
    virtual int32_t loadSound(const std::string& fileName) = 0;
    virtual void playSound(int32_t soundId, float volume, int32_t priority) = 0;
    virtual void unloadSound(int32_t soundId) = 0;
};

class IVibratorActivity {
public:
    virtual ~IVibratorActivity() = default;
    virtual void StartShock(int64_t milliseconds, int32_t amplitude) = 0;
};

using AudioCenterFactory = std::function<std::unique_ptr<IAudioCenter>(int32_t maxStreams)>;
using VibratorFactory = std::function<std::shared_ptr<IVibratorActivity>(std::string_view entryObjectName)>;

// new AudioCenter(maxStreams, activity).
std::unique_ptr<IAudioCenter> NewAudioCenter(int32_t maxStreams);
// VibratorActivity.getInstance(entryObjectName).
std::shared_ptr<IVibratorActivity> GetVibratorInstance(std::string_view entryObjectName);

// Replace the engine-backed objects (tests); an empty factory restores them.
void SetAudioCenterFactory(AudioCenterFactory factory);
void SetVibratorFactory(VibratorFactory factory);

}  // namespace GameLogic::Native
