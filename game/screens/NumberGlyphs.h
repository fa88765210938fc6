#pragma once
// The characters of a score popup ("+12", "-3"), each rendered once into one shared texture and
// handed out as sprites, so that a popup showing a new number only swaps sprites: a text label
// would render a new texture for every number it shows.

#include <array>
#include <memory>
#include <string_view>

namespace Engine {
class Font;
class Sprite;
}  // namespace Engine

namespace GameLogic {

class NumberGlyphs {
public:
    // The characters offered, in atlas order.
    static constexpr std::string_view Characters = "0123456789+-";

    // Renders the characters with `font` at `pixelSize`; false when the font renders none of them.
    bool Build(const Engine::Font& font, int pixelSize);
    bool IsBuilt() const { return _built; }
    // The sprite of one character; nullptr for a character not offered or before Build().
    const std::shared_ptr<Engine::Sprite>& Glyph(char c) const;
    // The height of every glyph, in pixels of the size it was built at.
    int Height() const { return _height; }

private:
    std::array<std::shared_ptr<Engine::Sprite>, Characters.size()> _glyphs;
    int _height = 0;
    bool _built = false;
};

}  // namespace GameLogic
