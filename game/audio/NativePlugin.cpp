#include "game/audio/NativePlugin.h"

#include <string>
#include <vector>

#include "engine/audio/SoundPool.h"
#include "engine/core/Time.h"
#include "engine/input/Vibration.h"

namespace GameLogic::Native {

namespace {

// The sound pool of the plugin, served by the engine's pool over the game's sound folder.
class EngineAudioCenter final : public IAudioCenter {
public:
    explicit EngineAudioCenter(int32_t maxStreams) : _pool(maxStreams) {}

    int32_t loadSound(const std::string& fileName) override {
        const int32_t id = _pool.Load(std::string(SoundFolder) + "/" + fileName);
        if (id > 0 && static_cast<size_t>(id) > _lastFrame.size())
            _lastFrame.resize(static_cast<size_t>(id), kNever);
        return id;
    }
    void playSound(int32_t soundId, float volume, int32_t priority) override {
        // Two starts of one sound in the same frame (three creatures eaten at once) would sound as
        // one twice as loud: the first one plays, the others add nothing.
        const uint64_t frame = Engine::Time::FrameCount();
        if (soundId >= 1 && static_cast<size_t>(soundId) <= _lastFrame.size()) {
            uint64_t& last = _lastFrame[static_cast<size_t>(soundId - 1)];
            if (last == frame) return;
            last = frame;
        }
        _pool.Play(soundId, volume * EffectGain, priority);
    }
    void unloadSound(int32_t soundId) override { _pool.Unload(soundId); }

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    Engine::SoundPool _pool;
    std::vector<uint64_t> _lastFrame;  // index = sound id - 1: the frame it last started in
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
