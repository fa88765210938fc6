#pragma once
// A text card that fades in, holds and fades out over the time it is shown, and may rise a little
// as it shows. The level's title card (with the sea's name as its companion line) and the size-up
// banner are two of them. Showing one sets no text: what it says is written by its owner.

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Text;
}

namespace GameLogic {

class FadeCard {
public:
    static constexpr float FadeIn = 0.25f;
    static constexpr float FadeOut = 0.5f;

    // Opacity of a card shown for `total` seconds, `t` seconds in.
    static float Alpha(float t, float total);

    // Takes the texts as they are laid out (their colours, the main text's place) and hides them.
    // The companion line fades with the main text while it is on.
    void Bind(Engine::Text* text, Engine::Text* companion = nullptr);
    // Starts a show of `total` seconds from transparent; the companion is on only `withCompanion`.
    void Show(float total, bool withCompanion = false);
    // Advances a show by `dt`: fades, rises by `rise` reference pixels over the show (none when
    // `still`), and hides the card at its end.
    void Tick(float dt, float rise, bool still);

    bool IsShown() const { return _time >= 0.0f; }
    Engine::Text* Text() const { return _text.Get(); }
    Engine::Text* Companion() const { return _companion.Get(); }

private:
    Engine::Handle<Engine::Text> _text;
    Engine::Handle<Engine::Text> _companion;
    Engine::Color _color;
    Engine::Color _companionColor;
    glm::vec2 _home{0.0f};
    float _time = -1.0f;  // below 0: hidden
    float _total = 0.0f;
};

}  // namespace GameLogic
