/*
 * Rumbles the first connected pad that can, searching the shared list afresh on each call, so pads
 * that come and go need no handling here.
 */
#include "engine/input/Vibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/detail/Gamepads.h"

namespace Engine {

namespace Detail {
std::vector<_SDL_GameController*>& ConnectedGamepads() {
    static std::vector<_SDL_GameController*> pads;
    return pads;
}
}  // namespace Detail

namespace {
SDL_GameController* FirstRumblePad() {
    for (SDL_GameController* pad : Detail::ConnectedGamepads())
        if (pad && SDL_GameControllerHasRumble(pad)) return pad;
    return nullptr;
}
}  // namespace

bool Vibration::HasVibrator() { return FirstRumblePad() != nullptr; }

void Vibration::Vibrate(int milliseconds) {
    // This check must precede the cast: -1 would pass std::min and become a huge Uint32 duration.
    // Long requests are cut, so 15000 runs as 10000.
    if (milliseconds <= 0) return;
    if (SDL_GameController* pad = FirstRumblePad())
        SDL_GameControllerRumble(pad, 0xC000, 0xC000, static_cast<Uint32>(std::min(milliseconds, 10000)));
}

}  // namespace Engine
