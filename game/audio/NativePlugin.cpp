#include "game/audio/NativePlugin.h"

#include <string>

#include "engine/audio/SoundPool.h"
#include "engine/input/Vibration.h"

namespace GameLogic::Native {

namespace {

// The sound pool of the plugin, served by the engine's pool over the game's sound folder.
class EngineAudioCenter final : public IAudioCenter {
public:
    explicit EngineAudioCenter(int32_t maxStreams) : _pool(maxStreams) {}

    int32_t loadSound(const std::string& fileName) override {
        return _pool.Load(std::string(SoundFolder) + "/" + fileName);
    }
    void playSound(int32_t soundId, float volume, int32_t priority) override {
        _pool.Play(soundId, volume, priority);
    }
    void unloadSound(int32_t soundId) override { _pool.Unload(soundId); }

private:
    Engine::SoundPool _pool;
};

class EngineVibrator final : public IVibratorActivity {
public:
    void StartShock(int64_t milliseconds, int32_t /*amplitude*/) override {
        Engine::Vibration::Vibrate(static_cast<int>(milliseconds));
    }
};

AudioCenterFactory& AudioFactory() {
    static AudioCenterFactory factory;
    return factory;
}

VibratorFactory& VibFactory() {
    static VibratorFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<IAudioCenter> NewAudioCenter(int32_t maxStreams) {
    if (AudioFactory()) return AudioFactory()(maxStreams);
    return std::make_unique<EngineAudioCenter>(maxStreams);
}

std::shared_ptr<IVibratorActivity> GetVibratorInstance(std::string_view entryObjectName) {
    if (VibFactory()) return VibFactory()(entryObjectName);
    // getInstance hands out one object for the whole run.
    static const std::shared_ptr<IVibratorActivity> instance = std::make_shared<EngineVibrator>();
    return instance;
}

void SetAudioCenterFactory(AudioCenterFactory factory) { AudioFactory() = std::move(factory); }
void SetVibratorFactory(VibratorFactory factory) { VibFactory() = std::move(factory); }

}  // namespace GameLogic::Native
