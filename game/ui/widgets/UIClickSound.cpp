/*
 * Turns a pointer click into one button sound through SoundManager; the click is silent when no
 * manager instance exists.
 */
#include "game/ui/widgets/UIClickSound.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/core/Const.h"

void UIClickSound::OnPointerClick(Engine::PointerEventData& /*data*/) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(GameLogic::Const::Sound::BtnClick, 1);
}

void UIClickSound::RegisterType() {
    Engine::TypeRegistry::Register<UIClickSound, Engine::Component>("UIClickSound");
}
