#include "game/audio/AudioTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/SoundManager.h"

namespace GameLogic {

void RegisterAudioTypes() { Engine::TypeRegistry::Register<SoundManager, Engine::Component>("SoundManager"); }

}  // namespace GameLogic
