#pragma once
// Rings every creature heavier than the player in red, so that what would bite back is seen at a
// glance. The mark reads by its shape too (a ring of spikes with a warning triangle), and in the
// high-contrast option (AccessibilityOptions) it is drawn in yellow and black from a sprite of its
// own instead of tinted. The weight that counts as danger comes from the player's weight events (and once at
// level start); the rings are a fixed pool, placed after every frame's movement on the heavier
// creatures in view. Growing past a creature takes its ring off in the same frame, a creature
// spawned later gets one as soon as it is in view, and nothing is allocated in play.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace GameLogic {

namespace Units {
class Player;
}

class DangerMarker : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> MarkSprite;  // field "Sprite": a ring, drawn unrotated
    Engine::Color MarkColor{1.0f, 0.25f, 0.2f, 0.9f};
    // The high-contrast look: its own colours, drawn untinted in ContrastColor.
    std::shared_ptr<Engine::Sprite> ContrastSprite;  // field "ContrastSprite"
    Engine::Color ContrastColor{1.0f, 1.0f, 1.0f, 1.0f};
    int MarkCount = 48;       // rings at most on screen at once
    int SortingOrder = 80;    // above the creatures, below the guide arrow
    float SizeFactor = 2.5f;  // ring diameter in creature radii

    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    // Creatures heavier than this are marked; below 0 while no level plays.
    int32_t DangerWeight() const { return _playing ? _playerWeight : -1; }
    // Rings shown after the last frame.
    int ShownMarks() const { return _shown; }
    // Whether the marks wear the high-contrast look.
    bool HighContrast() const { return _highContrast; }

    static void RegisterType();

private:
    void OnLevelStart();
    void OnLevelComplete();
    void OnWeightChange(int32_t weight);
    void LeavePlayer();
    void HideFrom(int first);
    // The look of every mark: the standard sprite tinted MarkColor, or the high-contrast one.
    void ApplyLook(bool highContrast);
    const Engine::Color& LookColor() const { return _highContrast ? ContrastColor : MarkColor; }

    std::vector<Engine::Handle<Engine::SpriteRenderer>> _marks;
    Engine::Subscriptions _level;  // the level's start and end, for the marker's life
    Engine::Subscription _weight;  // the weight of _player, for one level
    Engine::Handle<Units::Player> _player;
    int32_t _playerWeight = 0;
    bool _playing = false;
    int _shown = 0;
    bool _highContrast = false;
};

}  // namespace GameLogic
