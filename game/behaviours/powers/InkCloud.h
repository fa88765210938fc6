#pragma once
// A squid's power: when the player comes within Distance (and RestTime has gone by since the last
// time), it leaves a cloud of ink where it is and shoots away from the player for EscapeTime
// seconds. The cloud is the owner's child object "Ink" (a sprite drawn over the creatures and
// under the player): it stays where it was left, swells to CloudSize (its diameter, world units)
// in a moment and fades after CloudTime seconds; while it is up it hides the creatures behind it
// (SightCover), so a hunter can lurk in it and prey can slip away.
//
// A move: its escape push (Force, straight away from the player) goes to a force composite.
// Evaluates true while escaping, and when a new cloud may be left and the player is near; Success
// when the escape ends. The cloud is kept up in every evaluation, so it lasts while the node idles.
// Needs the owner's rigid body and the "Ink" child with its sprite. Cleared (the creature left
// play), the cloud goes at once. Telling the views: as a cloud is left.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class RigidBody2D;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class InkCloud : public ActionNeedComp, public IMoveEffect {
public:
    static constexpr const char* CloudChild = "Ink";

    float Distance = 0.0f;    // the player this close makes it ink
    float Force = 0.0f;       // the escape push
    float EscapeTime = 0.0f;  // seconds of escape
    float CloudTime = 0.0f;   // seconds the cloud lasts
    float CloudSize = 0.0f;   // the cloud's diameter at full size, world units
    float RestTime = 0.0f;    // seconds after an escape before the next cloud

    bool DoEvaluate() override;
    glm::vec3 GetForce() const override { return {_force.x, _force.y, 0.0f}; }
    void Clear() override;

    bool IsCloudUp() const { return _cloudAge >= 0.0f; }
    glm::vec2 CloudCentre() const { return _cloudCentre; }
    // The cloud's opacity and share of CloudSize `age` seconds into a cloud of `life` seconds.
    static float CloudAlpha(float age, float life);
    static float CloudGrowth(float age);

protected:
    void Enter() override;
    void Exit() override;
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    void KeepCloud();
    void DropCloud();
    bool FromPlayer(glm::vec2& d);

    Engine::Handle<Engine::RigidBody2D> _rigid;
    Engine::Handle<Engine::Transform> _ownTransform;
    Engine::Handle<Engine::Transform> _cloudTransform;
    Engine::Handle<Engine::SpriteRenderer> _cloud;
    Engine::Handle<Player> _player;
    glm::vec2 _force{0.0f};
    glm::vec2 _cloudCentre{0.0f};
    float _cloudAge = -1.0f;    // below 0: no cloud
    float _cloudAlpha = 1.0f;   // the sprite's own opacity, taken once
    float _spriteWidth = 1.0f;  // world units at scale 1
    float _escape = 0.0f;       // seconds into the escape
    bool _escaping = false;
    float _readyAt = 0.0f;
    int _cover = -1;
};

}  // namespace GameLogic::Units::BT
