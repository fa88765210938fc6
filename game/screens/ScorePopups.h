#pragma once
// The floating score numbers of play ("+3" where the player eats, "-7" where it is bitten): a fixed
// pool of popups made once under a canvas, each a row of digit sprites that rises from a world
// point and fades. A new number takes a free popup, else the oldest; showing one and moving them
// allocate nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/screens/NumberGlyphs.h"

namespace Engine {
class Canvas;
class Font;
class Image;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameLogic {

class ScorePopups {
public:
    static constexpr int MaxDigits = 6;  // sign and five digits; larger numbers show their last five

    float Height = 64.0f;  // reference pixels
    float Time = 1.0f;     // seconds
    float Rise = 120.0f;   // reference pixels over Time

    // Renders the digits from `font` at Height; false (and no digits) when they cannot be rendered.
    bool BuildDigits(const Engine::Font& font);
    // Makes `count` hidden popups under `parent`, outlined in `outline`, placed on `canvas`.
    void Build(Engine::Transform& parent, Engine::Canvas* canvas, int count, Engine::Color outline);

    void Show(glm::vec3 worldPoint, char sign, int32_t amount, Engine::Color color);
    // Rises (not when `still`) and fades the live popups, and frees the ones whose time is up.
    void Tick(float dt, bool still);

    int Active() const;
    // The text of popup i in start order of the live ones ("+3"); empty past the live ones.
    std::string Text(int i) const;

private:
    struct Popup {
        Engine::Handle<Engine::SceneObject> Root;
        Engine::Handle<Engine::RectTransform> Rect;
        std::vector<Engine::Handle<Engine::Image>> Glyphs;
        glm::vec3 World{0.0f};  // where it happened: the popup rises from there as the camera moves
        Engine::Color Color;
        float Time = -1.0f;  // below 0: free
        uint64_t Serial = 0;
        char Text[MaxDigits + 1] = {};
    };

    // The reference-pixel position under the canvas of a world point.
    glm::vec2 CanvasPoint(glm::vec3 world) const;
    float CanvasScale() const;
    Popup& FreeOrOldest();
    // Writes the number's text and lays out its digits; the count of characters after the sign.
    int Lay(Popup& popup, char sign, int32_t amount, Engine::Color color);

    NumberGlyphs _digits;
    std::vector<Popup> _popups;
    uint64_t _serial = 0;
    Engine::Handle<Engine::Canvas> _canvas;
};

}  // namespace GameLogic
