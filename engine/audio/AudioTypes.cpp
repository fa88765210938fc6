/*
 * Registers the loader that turns .mp3, .wav and .ogg files into clip assets, and the type entries
 * through which a component's clip, loop, mute and volume can be reached by name.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/AudioClipData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
    Resources::RegisterLoader<AudioClip>(
        {".mp3", ".wav", ".ogg"},
        [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Asset> {
            const AudioSystem* system = AudioSystem::Instance();
            std::string error;
            // The device is asked about at each load, and a missing system counts as a closed one,
            // so the decode flag follows the state at that moment.
            auto data = AudioClip::ReadFile(file, system && system->IsOpen(), error);
            if (!data) {
                Log::Error("AudioClip: " + error + ": '" + file.string() + "'");
                return nullptr;
            }
            auto clip = std::make_shared<AudioClip>(std::move(data));
            // The name is the file name without folder or extension: Sound/eat.mp3 becomes eat.
            clip->SetName(file.stem().string());
            return clip;
        });

    // The base must exist before a class names it; a second registration changes nothing.
    TypeRegistry::Register<Component>("Engine.Component");
    TypeRegistry::Register<AudioSource, Component>("Engine.AudioSource")
        .Property("Clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("Loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("Mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume);
}

}  // namespace Engine
