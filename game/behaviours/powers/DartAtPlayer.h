#pragma once
// An eel's power: a dart at the player along a straight line after a wind-up the player can see.
// It evaluates true when the player is within Distance, the owner outweighs the player (a hunter
// does not lunge at a mouth that can swallow it) and RestTime has gone by since the last dart; once
// started it evaluates true until the dart ends, so a selector keeps it running.
//
//   wind-up (WindUpTime s): the owner brakes, backs off slowly and turns to face the player while
//                           its colour flashes toward WarnColor, faster and faster   -> Running
//   dart (DartTime s):      the line to the player is fixed as the wind-up ends; the owner swims
//                           it at DartSpeed facing along it                          -> Running
//   then:                   the owner brakes, its colour is back, the rest begins     -> Success
//
// It sets the body's velocity and rotation itself: put it before the ordinary moves in a priority
// selector, so that their speed cap does not hold the dart back. Cleared part-way (the creature left
// play), it gives the colour back and rests. Telling the views: once per dart, as the wind-up starts.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class DartAtPlayer : public ActionNeedComp {
public:
    enum class EPhase : int32_t { Cruise = 0, WindUp = 1, Dart = 2 };

    float Distance = 0.0f;    // sight: the player this close is a target
    float WindUpTime = 0.0f;  // seconds of warning before the dart
    float DartSpeed = 0.0f;   // world units per second along the line
    float DartTime = 0.0f;    // seconds the dart lasts
    float RestTime = 0.0f;    // seconds after a dart before the next can start
    Engine::Color WarnColor{1.0f, 0.3f, 0.25f, 1.0f};

    bool DoEvaluate() override;

    EPhase Phase() const { return _phase; }
    glm::vec2 DartDirection() const { return _dir; }
    // Game time from which the next dart may start.
    float ReadyAt() const { return _readyAt; }

    // The share of WarnColor in the owner's colour `t` seconds into a wind-up of `windUp` seconds:
    // a flash that quickens from 2 to 6 a second, 0 at the start.
    static float WarnShare(float t, float windUp);

protected:
    void Enter() override;
    void Exit() override;
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    // The offset from the owner to the player; false without a player.
    bool ToPlayer(glm::vec2& d);
    void Tint(float share);

    static constexpr size_t kMaxSprites = 4;
    Engine::Handle<Enemy> _owner;
    Engine::Handle<Engine::RigidBody2D> _rigid;
    Engine::Handle<Player> _player;
    EPhase _phase = EPhase::Cruise;
    float _time = 0.0f;
    float _readyAt = 0.0f;
    glm::vec2 _dir{0.0f, 1.0f};
    std::array<Engine::Color, kMaxSprites> _baseColors{};
    bool _tinted = false;
};

}  // namespace GameLogic::Units::BT
