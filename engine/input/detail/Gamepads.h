#pragma once
// The gamepads that are connected, shared by the input poller and Vibration. Main thread only.

#include <vector>

struct _SDL_GameController;

namespace Engine::Detail {

std::vector<_SDL_GameController*>& ConnectedGamepads();

}  // namespace Engine::Detail
