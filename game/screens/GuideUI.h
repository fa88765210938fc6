#pragma once
// The new-player guide: a hand drawing the drag gesture along a swipe trail, with one line of
// text; to a player who last used the keys or a gamepad, only the line, naming them. It never catches the
// pointer, so the drag it asks for reaches the game beneath it. The guide manager opens and closes it.

#include <cstdint>
#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "game/screens/GuideUIBase.h"

class GuideUI : public GuideUIBase {
public:
    static constexpr std::string_view NAME = "GuideUI";
    // Seconds for one stroke of the hand along the trail.
    static constexpr float StrokeTime = 1.4f;
    static constexpr int32_t DragTextID = 240;  // "Drag anywhere to swim"
    static constexpr int32_t KeysTextID = 65;   // "Arrow keys to swim"
    static constexpr int32_t PadTextID = 66;    // "Stick to swim"
    static int32_t TipTextFor(Engine::EInputDevice device);

    void DoShowAnimation() override;
    void OnClose() override;
    void OnDestory() override;

private:
    Engine::Tween _stroke;
};
