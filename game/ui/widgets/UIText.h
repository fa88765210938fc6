#pragma once
// A text with a gray look, for labels that should read as unavailable or not yet ready. Graying
// sets the text to `colorGray` and its outline (an Outline on the same node, if any) to
// `outlineColor.Gray`; un-graying brings back the colours the text and the outline had when it was
// grayed, so a colour set by a designer or by code before graying survives a gray/un-gray round.
// While gray, SetColorNormal changes the colour the text returns to, not the gray it shows.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class UIText : public Engine::Text {
public:
    struct TextColor {
        Engine::Color Normal = Engine::Color::White();
        Engine::Color Gray = Engine::Color::White();
    };

    Engine::Color colorGray{0.5f, 0.5f, 0.5f, 1.0f};
    TextColor outlineColor;

    // The colour the text has when it is not gray.
    Engine::Color colorNormal() const { return _isGray ? _normalColor : GetColor(); }
    void SetColorNormal(Engine::Color color);

    void SetGray(bool isGray);
    bool IsGray() const { return _isGray; }
    bool HasOutline() const { return _hasOutline; }
    Engine::Outline* OutLine() const { return outLine.Get(); }

    void OnCreated() override;

    static void RegisterType();

private:
    bool _hasOutline = false;
    Engine::Handle<Engine::Outline> outLine;
    bool _isGray = false;
    Engine::Color _normalColor = Engine::Color::White();
};
