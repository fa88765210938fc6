#pragma once
// Keeps the fish clear of the HUD: measures where the HUD's pieces are laid out on the screen (the
// title, the progress bar and its number, the skill buttons, the offered-skill panel, the options
// gear), each with the screen edge it hugs most closely, and hands them to the game camera, which
// at the map's edges moves the view away from a piece the fish would touch. Pieces are measured as
// laid out, without the scale their animations give them, so nothing moves as a panel pops in.
// Measured again whenever the screen changes size.

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/level/CameraControl.h"

class HudSafeArea : public Engine::Component {
public:
    static constexpr size_t MaxPieces = 8;
    using HudPiece = GameLogic::CameraControl::HudPiece;

    // The screen edge a rectangle (screen pixels, origin bottom-left) hugs most closely.
    static GameLogic::CameraControl::EEdge EdgeOf(const Engine::Rect& piece, glm::vec2 screen);
    // A piece's rectangle on the screen as laid out: its own rectangle and its children's, under
    // its parent's placement, without its own or its children's scale.
    static Engine::Rect LaidOutRect(const Engine::Transform& piece);

    // The HUD's pieces (at most MaxPieces; missing ones are skipped).
    void SetPieces(std::span<Engine::Transform* const> pieces);
    void OnFrame() override;
    // Measures now and hands the pieces to the game camera.
    void Apply();
    // The pieces as last measured, for tests.
    std::span<const HudPiece> Measured() const { return {_measured.data(), _measuredCount}; }

private:
    std::array<Engine::Handle<Engine::Transform>, MaxPieces> _pieces{};
    size_t _count = 0;
    std::array<HudPiece, MaxPieces + 1> _measured{};
    size_t _measuredCount = 0;
    glm::vec2 _screen{0.0f};
    int _settling = 0;  // frames left to measure again after a change: the layout follows a frame late
};
