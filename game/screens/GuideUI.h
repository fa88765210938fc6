#pragma once
// The new-player guide: a hand drawing the drag gesture along a swipe trail, with one line of
// text. It never catches the pointer, so the drag it asks for reaches the game beneath it. The
// guide manager opens and closes it.

#include <string_view>

#include "engine/anim/Tween.h"
#include "game/screens/GuideUIBase.h"

class GuideUI : public GuideUIBase {
public:
    static constexpr std::string_view NAME = "GuideUI";
    // Seconds for one stroke of the hand along the trail.
    static constexpr float StrokeTime = 1.4f;

    void DoShowAnimation() override;
    void OnClose() override;
    void OnDestory() override;

private:
    Engine::Tween _stroke;
};
