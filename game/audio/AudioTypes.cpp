/*
 * Registers the three audio components with the engine's type registry, each under its plain class
 * name and with Engine::Component as its base.
 */
#include "game/audio/AudioTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibratorTool.h"

namespace GameLogic {

void RegisterAudioTypes() {
    Engine::TypeRegistry::Register<SoundManager, Engine::Component>("SoundManager");
    Engine::TypeRegistry::Register<AndroidSoundTool, Engine::Component>("AndroidSoundTool");
    Engine::TypeRegistry::Register<VibratorTool, Engine::Component>("VibratorTool");
}

}  // namespace GameLogic
