/*
 * Passes the component's own object to the engine's persistence call when it starts.
 */
#include "game/core/DontDestroyOnLoad.h"

#include "engine/core/SceneObject.h"

void DontDestroyOnLoad::OnStart() { Engine::SceneObject::DontDestroyOnLoad(&GetSceneObject()); }
