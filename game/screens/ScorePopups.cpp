/*
 * Runs a pool of popups in which the Time field is the whole state: below zero a slot is free,
 * from zero on it counts the seconds shown. Build makes the nodes and BuildDigits renders the
 * glyphs, and Show does nothing until both are done. Show picks a slot, lays out its text and
 * stamps it with a rising serial; Tick then moves, fades and frees it. The position is worked out
 * from the world point on each tick, not carried over from the last one.
 */
#include "game/screens/ScorePopups.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AccessibilityOptions.h"

namespace GameLogic {

namespace {

// The popup's size over its life: a quick pop past full size, then settled; for a player who asked
// for less motion, full size from the start.
float PopScale(float t) {
    if (AccessibilityOptions::Instance().ReduceMotion()) return 1.0f;
    // Here t is in seconds, not a share of the popup's life. The pieces meet, so the size does not
    // jump: 0.5 + 6.5 * 0.1 = 1.15, and 1.15 - 1.25 * 0.12 = 1.0.
    if (t < 0.1f) return 0.5f + 6.5f * t;              // 0.5 → 1.15
    if (t < 0.22f) return 1.15f - 1.25f * (t - 0.1f);  // → 1.0
    return 1.0f;
}

}  // namespace

bool ScorePopups::BuildDigits(const Engine::Font& font) {
    // The glyphs are rendered at a whole pixel height of at least 8; Lay scales them to the exact
    // Height, so the rounding does not show in the layout.
    return _digits.Build(font, std::max(8, static_cast<int>(std::lround(Height))));
}

void ScorePopups::Build(Engine::Transform& parent, Engine::Canvas* canvas, int count, Engine::Color outline) {
    _canvas = canvas;
    // A negative count becomes an empty pool, which Show tests for before it asks for a slot.
    count = std::max(0, count);
    _popups.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Popup& p = _popups[static_cast<size_t>(i)];
        Engine::SceneObject* root = Engine::SceneObject::Create("Popup" + std::to_string(i), &parent,
                                                                std::make_unique<Engine::RectTransform>());
        auto* rect = static_cast<Engine::RectTransform*>(&root->GetTransform());
        // Both anchors sit at the parent's zero corner, so the anchored position can take
        // CanvasPoint's result as it is.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        p.Root = root;
        p.Rect = rect;
        p.Glyphs.reserve(MaxDigits);
        for (int g = 0; g < MaxDigits; ++g) {
            Engine::SceneObject* o = Engine::SceneObject::Create("Glyph" + std::to_string(g), rect,
                                                                 std::make_unique<Engine::RectTransform>());
            auto* image = o->AddComponent<Engine::Image>();
            // The numbers float over play and must not catch the pointer.
            image->SetRaycastTarget(false);
            auto* edge = o->AddComponent<Engine::Outline>();
            edge->EffectColor = outline;
            edge->EffectDistance = {3.0f, -3.0f};
            p.Glyphs.emplace_back(image);
        }
        root->SetActive(false);
    }
}

glm::vec2 ScorePopups::CanvasPoint(glm::vec3 world) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    const glm::vec2 screen = camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
    // Dividing by the canvas scale turns screen pixels into reference pixels. The offset lifts the
    // number above the point, by 38.4 at a Height of 64.
    return screen / CanvasScale() + glm::vec2(0.0f, Height * 0.6f);
}

float ScorePopups::CanvasScale() const {
    const Engine::Canvas* canvas = _canvas.Get();
    // The lower bound keeps CanvasPoint from dividing by zero; without a canvas, screen pixels
    // count as reference pixels.
    return canvas ? std::max(1e-3f, canvas->CurrentScale()) : 1.0f;
}

ScorePopups::Popup& ScorePopups::FreeOrOldest() {
    // The pool must not be empty here, which Show makes sure of. The first free slot wins at once;
    // when none is free, the lowest serial marks the popup that started first.
    Popup* slot = &_popups.front();
    for (Popup& p : _popups) {
        if (p.Time < 0.0f) return p;
        if (p.Serial < slot->Serial) slot = &p;
    }
    return *slot;
}

int ScorePopups::Lay(Popup& popup, char sign, int32_t amount, Engine::Color color) {
    // The text, right to left: at most MaxDigits - 1 digits after the sign.
    char digits[MaxDigits] = {};
    int n = 0;
    // A negative amount counts as 0: the sign is the caller's to give and is not taken from the
    // number.
    uint32_t v = static_cast<uint32_t>(std::max(0, amount));
    // The body runs before the test so that 0 still yields one digit. Digits come out lowest
    // first: 123456 gives 6, 5, 4, 3, 2 and stops at five, and the loop below turns them round to
    // "23456".
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < MaxDigits - 1);
    popup.Text[0] = sign;
    for (int i = 0; i < n; ++i) popup.Text[1 + i] = digits[n - 1 - i];
    // With n at most 5 the terminator lands at index 6 at the latest, the last place in Text.
    popup.Text[n + 1] = '\0';

    const float glyphScale = Height / static_cast<float>(std::max(1, _digits.Height()));
    float width = 0.0f;
    // The whole width is summed first, because the row starts at minus half of it to be centred on
    // the popup's root. Index 0 is the sign, hence the <= n.
    for (int i = 0; i <= n; ++i)
        if (const auto& s = _digits.Glyph(popup.Text[i])) width += s->PixelSize().x * glyphScale;
    float x = -width * 0.5f;
    for (int g = 0; g < MaxDigits; ++g) {
        Engine::Image* image = popup.Glyphs[static_cast<size_t>(g)].Get();
        if (!image) continue;
        const std::shared_ptr<Engine::Sprite>& sprite = g <= n ? _digits.Glyph(popup.Text[g]) : nullptr;
        if (!sprite) {
            // Places past the text are switched off, or a slot reused from a longer number would
            // still show its old digits. A character without a sprite is also dropped and takes no
            // width, matching the sum above.
            image->SetEnabled(false);
            continue;
        }
        const float w = sprite->PixelSize().x * glyphScale;
        if (auto* r = dynamic_cast<Engine::RectTransform*>(&image->GetTransform())) {
            r->SetSizeDelta({w, Height});
            r->SetAnchoredPosition({x + w * 0.5f, 0.0f});
        }
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
        image->SetColor(color);
        image->SetEnabled(true);
        x += w;
    }
    return n;
}

void ScorePopups::Show(glm::vec3 worldPoint, char sign, int32_t amount, Engine::Color color) {
    if (_popups.empty() || !_digits.IsBuilt()) return;
    // Without a camera the world point has no place on the screen, so no slot is used up.
    if (!Engine::Camera::Main()) return;
    Popup& slot = FreeOrOldest();
    Lay(slot, sign, amount, color);
    slot.World = worldPoint;
    slot.Color = color;
    slot.Time = 0.0f;
    // The serial only grows, so it orders the popups by start even after slots have been reused.
    slot.Serial = ++_serial;
    if (Engine::RectTransform* r = slot.Rect.Get()) {
        // Placed and sized at once, since the popup becomes visible here and may be drawn before
        // the next Tick.
        r->SetAnchoredPosition(CanvasPoint(worldPoint));
        // The digits are text too: the player's text size scales them.
        const float s = PopScale(0.0f) * Engine::Text::SizeScale();
        r->SetLocalScale({s, s, 1.0f});
    }
    if (Engine::SceneObject* root = slot.Root.Get(); root && !root->ActiveSelf()) root->SetActive(true);
}

void ScorePopups::Tick(float dt, bool still) {
    for (Popup& p : _popups) {
        if (p.Time < 0.0f) continue;
        p.Time += dt;
        // From here t is the share of life spent, from 0 to 1. The lower bound on Time avoids a
        // division by zero when it is set to 0.
        const float t = std::min(1.0f, p.Time / std::max(0.05f, Time));
        if (t >= 1.0f) {
            // Freeing is just this value and hiding the root; the nodes stay for the next Show.
            p.Time = -1.0f;
            if (Engine::SceneObject* root = p.Root.Get()) root->SetActive(false);
            continue;
        }
        // With less motion the popup fades where it appeared.
        const float rise = still ? 0.0f : Rise * (1.0f - (1.0f - t) * (1.0f - t));
        // Opaque for the first 60 percent, then a straight fade. At t = 0.8 the alpha is 0.5,
        // while the eased rise has already covered 0.96 of its way, or 115.2 of 120.
        const float alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        if (Engine::RectTransform* r = p.Rect.Get()) {
            r->SetAnchoredPosition(CanvasPoint(p.World) + glm::vec2(0.0f, rise));
            // Passes seconds rather than t, so the opening pop lasts 0.22 seconds whatever Time is
            // set to.
            const float s = PopScale(p.Time) * Engine::Text::SizeScale();
            r->SetLocalScale({s, s, 1.0f});
        }
        // The fade starts from the colour stored by Show, not from the image's present one, so
        // alpha does not compound from tick to tick and a translucent colour keeps its own share.
        for (const auto& h : p.Glyphs)
            if (Engine::Image* image = h.Get()) image->SetColor(p.Color.WithAlpha(p.Color.A * alpha));
    }
}

int ScorePopups::Active() const {
    return static_cast<int>(
        std::count_if(_popups.begin(), _popups.end(), [](const Popup& p) { return p.Time >= 0.0f; }));
}

std::string ScorePopups::Text(int i) const {
    // Pool order stops matching start order once slots are reused, so the live popups are gathered
    // and sorted by serial before indexing.
    std::vector<const Popup*> live;
    for (const Popup& p : _popups)
        if (p.Time >= 0.0f) live.push_back(&p);
    std::sort(live.begin(), live.end(), [](const Popup* a, const Popup* b) { return a->Serial < b->Serial; });
    return i >= 0 && static_cast<size_t>(i) < live.size() ? std::string(live[static_cast<size_t>(i)]->Text)
                                                          : std::string();
}

}  // namespace GameLogic
