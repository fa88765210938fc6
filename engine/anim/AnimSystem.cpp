#include "engine/anim/AnimSystem.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"

namespace Engine {

void AnimSystem::Animate(float dt) { TweenService::Instance().Update(dt); }

void AnimSystem::Shutdown() { TweenService::Instance().KillAll(); }

void RegisterAnimTypes() { RegisterEaseEnum(); }

}  // namespace Engine
