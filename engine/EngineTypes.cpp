/*
 * Runs each engine module's registration in turn, core first, because later ones register classes
 * derived from Component, as the animation module does with Animator.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUITypes();
    Physics2D::RegisterTypes();
    RegisterAudioTypes();
}

}  // namespace Engine
