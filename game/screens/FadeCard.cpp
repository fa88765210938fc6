/*
 * Runs a timed show on one clock, _time, rewriting the alpha of the bound texts. Bind must come
 * first, as it stores the colours and place that Show and Tick build on; Show sets the clock to 0,
 * and Tick advances it and puts it back below 0 at the end.
 */
#include "game/screens/FadeCard.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace GameLogic {

namespace {
Engine::RectTransform* RectOf(Engine::Text& text) {
    return dynamic_cast<Engine::RectTransform*>(&text.GetTransform());
}
}  // namespace

// For a total of 2 seconds, 0.125 gives 0.5, 0.25 to 1.5 gives 1, and 1.75 gives 0.5 again.
float FadeCard::Alpha(float t, float total) {
    if (t < FadeIn) return t / FadeIn;
    if (t > total - FadeOut) return std::max(0.0f, (total - t) / FadeOut);
    return 1.0f;
}

void FadeCard::Bind(Engine::Text* text, Engine::Text* companion) {
    _text = text;
    _companion = companion;
    _time = -1.0f;
    if (text) {
        _color = text->GetColor();
        text->SetEnabled(false);
        if (const Engine::RectTransform* r = RectOf(*text)) _home = r->AnchoredPosition();
    }
    if (companion) {
        _companionColor = companion->GetColor();
        companion->SetEnabled(false);
    }
}

void FadeCard::Show(float total, bool withCompanion) {
    Engine::Text* text = _text.Get();
    if (!text) return;
    // Made transparent before it is enabled, so it can't flash at full colour before the first
    // Tick.
    text->SetColor(_color.WithAlpha(0.0f));
    text->SetEnabled(true);
    _time = 0.0f;
    _total = total;
    if (Engine::Text* companion = _companion.Get()) {
        companion->SetEnabled(withCompanion);
        if (withCompanion) companion->SetColor(_companionColor.WithAlpha(0.0f));
    }
}

void FadeCard::Tick(float dt, float rise, bool still) {
    if (_time < 0.0f) return;
    _time += dt;
    Engine::Text* text = _text.Get();
    if (!text) {
        _time = -1.0f;
        return;
    }
    Engine::Text* companion = _companion.Get();
    // Tested before the division by _total below, so a total of 0 ends the show here.
    if (_time >= _total) {
        text->SetEnabled(false);
        if (companion) companion->SetEnabled(false);
        _time = -1.0f;
        return;
    }
    const float alpha = Alpha(_time, _total);
    text->SetColor(_color.WithAlpha(_color.A * alpha));
    if (companion && companion->Enabled())
        companion->SetColor(_companionColor.WithAlpha(_companionColor.A * alpha));
    // Offsets count from _home, so they don't add up: a rise of 40 stands at 20 halfway.
    if (rise != 0.0f)
        if (Engine::RectTransform* r = RectOf(*text))
            r->SetAnchoredPosition(_home + glm::vec2(0.0f, still ? 0.0f : rise * _time / _total));
}

}  // namespace GameLogic
