#pragma once
// A bot that plays through the levels the way a person would (--autoplay): it presses the menu's
// start button, holds the pointer down and drags it to steer the player, and presses "Next" on
// the win screen. Everything it does goes through the engine's input queue (pointer events in
// screen pixels, UI buttons clicked at their on-screen position), and it reads only what is on
// screen: which view shows, the player and the creatures it can see with their sizes, the guide
// arrow's target and the map's edge. It keeps no wall-clock time and draws randomness only from the
// game's seeded generator, so a --fixed-dt --seed run plays the same way every time.
//
// Steering: towards the eat detector's nearest candidate, pushed away from visible creatures
// heavier than the player, sliding along the map's edge instead of pressing into it. A target chased for too
// long without being eaten (out of reach, hidden, behind a predator) is given up for a while and the bot
// picks the nearest other creature it can eat, or swims to a random point of the map.
//
// Skills: each skill button is pressed (clicked like a finger would) whenever it shows ready.
//
// Endless: once every level is passed and endless is open, the bot plays one endless run to its
// end (from the menu's endless button; after the last level's win it goes back to the menu for
// it), logs "autoplay: endless run ended at frame F after P frames of play, score S (best B)", and
// then goes on with the levels.
//
// It logs "autoplay: level N won at frame F" for each win, followed by what it saw of the level
// ("autoplay: level N seen over F frames of play: ...", AutoPlayMeasure), and a summary when the run ends,
// with how often each skill was used.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/main/AutoPlayMeasure.h"
#include "game/main/AutoPlaySkills.h"

namespace Engine {
class Camera;
}

namespace GameLogic {

class LevelContainer;
namespace Units {
class Unit;
class Player;
class PlayerEatDetector;
}  // namespace Units

class AutoPlay : public Engine::Component {
public:
    // UI nodes the bot presses.
    static constexpr std::string_view StartButtonPath = "/UIRoot/BottomCanvas/MenuUI/StartGame";
    static constexpr std::string_view NextButtonPath = "/UIRoot/MiddleCanvas/GameWinUI/Next";
    static constexpr std::string_view BackButtonPath = "/UIRoot/MiddleCanvas/GameWinUI/Back";
    static constexpr std::string_view EndlessButtonPath = "/UIRoot/BottomCanvas/MenuUI/Endless";

    // Seconds a view must show before the bot presses its button, and between presses while it
    // stays open (a press that did not take is tried again).
    static constexpr float MenuDelay = 0.5f;
    static constexpr float WinDelay = 1.0f;
    static constexpr float RetryDelay = 1.0f;
    // Drag length in pixels from the press point; the player only reads the drag's direction.
    static constexpr float DragRadius = 120.0f;
    // A target chased this long is given up for IgnoreTime seconds.
    static constexpr float GiveUpTime = 8.0f;
    static constexpr float IgnoreTime = 20.0f;
    // A wander point is kept at most this long.
    static constexpr float WanderTime = 6.0f;
    // Grown not at all for StallTime seconds (held off its food by hunters, the pull of the food
    // and the push of the hunters cancelling out, or pressed against the edge of the map or of the
    // safe area on the straight way to its food), the bot breaks out for BreakOutTime seconds,
    // shying only from what it nearly touches, as a person would: first past the hunters towards
    // its food, the next time to a fresh point of the map, and so on in turn.
    static constexpr float StallTime = 10.0f;
    static constexpr float BreakOutTime = 3.0f;

    // What a steering decision sees, in world units.
    struct Threat {
        glm::vec2 Position{0.0f};
        float Radius = 0.0f;
    };
    struct SteerInput {
        glm::vec2 Player{0.0f};
        float PlayerRadius = 0.0f;
        bool HasTarget = false;
        glm::vec2 Target{0.0f};
        std::span<const Threat> Predators;
        Engine::Rect Map;
        float DangerRadius = 2.0f;  // beyond both bodies' edges a predator is ignored
        float WallMargin = 1.0f;    // this close to the edge, swimming outwards fades out
    };
    // The direction to swim (unit length), or zero when there is nothing to do.
    static glm::vec2 Steer(const SteerInput& in);

    struct Win {
        uint32_t Level = 0;
        uint64_t Frame = 0;       // the frame the win screen opened
        uint64_t PlayFrames = 0;  // frames from the level's start to the win
    };
    const std::vector<Win>& Wins() const { return _wins; }
    bool EndlessPlayed() const { return _endlessPlayed; }
    int32_t EndlessScore() const { return _endlessScore; }
    const AutoPlaySkills& Skills() const { return _skills; }
    // What the bot saw of the level in play, or of the last level won.
    const AutoPlayMeasure& Measure() const { return _measure; }

    // Adds the bot to the keep-alive scene (once).
    static AutoPlay* Install();

    void OnCreated() override;
    void OnFrame() override;
    void OnApplicationQuit() override;

private:
    enum class EView : uint8_t { None, Menu, Loading, Play, Win };

    EView CurrentView() const;
    void OnViewChanged(EView view);
    void Press(glm::vec2 pixels);
    void Drag(glm::vec2 pixels);
    void Release();
    // Presses and, next frame, releases a UI node; false when it is not on screen.
    bool Click(std::string_view path);
    // One frame of play: press, choose what to chase, steer, drag.
    void PlayFrame();
    void PressWhereNoUI();
    Units::Unit* ChooseTarget(const Units::Player& player, const LevelContainer& container,
                              const Engine::Rect& view, float now);
    glm::vec2 WanderPoint(glm::vec2 me, const Engine::Rect& map, float wallMargin, float now);
    void DragAlong(const Engine::Camera& cam, glm::vec2 me, glm::vec2 dir);
    bool IsIgnored(const Units::Unit* unit, float now) const;
    void Ignore(Units::Unit* unit, float now);
    void LogSummary() const;

    EView _view = EView::None;
    float _viewSince = 0.0f;
    float _lastClick = -1000.0f;
    bool _held = false;       // the bot's drag is down
    glm::vec2 _anchor{0.0f};  // where it went down
    glm::vec2 _pointer{0.0f};
    bool _clickUp = false;  // a click's release is due this frame
    glm::vec2 _clickPos{0.0f};

    Engine::Handle<Units::PlayerEatDetector> _detector;
    Engine::Handle<Units::Unit> _target;
    float _targetSince = 0.0f;
    struct Ignored {
        Engine::Handle<Units::Unit> Unit;
        float Until = 0.0f;
    };
    std::array<Ignored, 8> _ignored{};
    size_t _nextIgnored = 0;
    bool _hasWander = false;
    // The bot's own dice: a recorded run is replayed without the bot, so drawing from the game's
    // generator would leave the replayed game drawing different numbers.
    std::mt19937 _rng;
    glm::vec2 _wander{0.0f};
    float _wanderSince = 0.0f;
    std::vector<Threat> _threats;  // reused every frame

    uint64_t _levelStartFrame = 0;
    bool _inLevel = false;
    std::vector<Win> _wins;
    bool _endlessPlayed = false;
    int32_t _endlessScore = 0;
    // Whether the bot should go for the endless run now: open, every level passed, not yet played.
    bool WantsEndless() const;
    AutoPlayMeasure _measure;
    float _lastHurtSeen = 0.0f;
    int32_t _lastWeight = 0;
    float _grewAt = 0.0f;  // game time of the last gain in weight (or of the level's start)
    float _breakOutUntil = -1.0f;
    uint32_t _breakOuts = 0;  // in this level
    AutoPlaySkills _skills;
    std::string_view _pendingSkill;  // a skill button to click next frame
};

}  // namespace GameLogic
