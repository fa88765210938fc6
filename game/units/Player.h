#pragma once
// The player's creature. It swims along the finger's drag at its layer's speed, turns smoothly
// toward it, is held inside its layer's map rectangle, eats every enemy that touches its eat
// trigger and is not heavier than it, and loses weight (never below its layer's threshold) when
// an enemy hurts it, at most once per cool-down. Every change of its weight is raised on
// OnWeightChange.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/GameEvent.h"
#include "game/units/Unit.h"

namespace GameLogic {
class GameLayerControl;
}

namespace GameLogic::Units {

class PlayerLayer;
class PlayerEatPerformance;
class Enemy;

class Player : public Unit_CanEat {
public:
    float SpeedMultipler = 1.0f;  // on movement and turning; the speed-up skill raises it
    Extend::Event::GameEvent<int32_t> OnWeightChange;  // the new CurWeight

    void OnCreated() override;

    // Level init: weight from the level's row, model, layer 0, pointer handlers.
    void Init() override;
    // Level teardown: layer presentation undone, pointer handlers removed.
    void UnInit() override;
    void Hurt(int32_t damage) override;
    void Eat(Unit* unit) override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    // Eats what already lies inside the trigger, but only during the level-up animation.
    void OnTriggerStay(Engine::Collider2D& other) override;

    void Move();
    void LerpRotation(glm::vec2 dir);

    void OnPointerDown() {}
    void OnPointerMove(glm::vec2 dir);
    void OnPointerUp() { _moveDir = glm::vec2(0.0f); }

    glm::vec2 MoveDir() const { return _moveDir; }
    float LastHurtTime() const { return _lastHurtTime; }
    // Hurts accepted since the level began (those inside the cool-down are not counted).
    int32_t Bites() const { return _bites; }
    // The lowest weight a bite can leave: the layer's threshold, or the level's start weight when
    // that is higher.
    int32_t HurtFloor() const;
    PlayerLayer* GetPlayerLayer() const;
    GameLayerControl* GetGameLayerControl() const;

private:
    // The eat test: level started, an enemy that can be eaten, not heavier than the player.
    void TryEat(Engine::Collider2D& other);
    void JoinInput();
    static void PlayEatSound();

    float _lastHurtTime = 0.0f;
    int32_t _bites = 0;
    Engine::Handle<PlayerLayer> _playerLayer;
    Engine::Handle<PlayerEatPerformance> _playerEat;
    glm::vec2 _moveDir{0.0f};
    Engine::Handle<GameLayerControl> _gameLayerControl;
    Engine::Subscriptions _input;  // the pointer's down, move and up, for one level
};

}  // namespace GameLogic::Units
