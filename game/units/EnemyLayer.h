#pragma once
// An enemy's growth-layer rule: hidden below its range, faded in and active within it, faded out
// and retired once the player has outgrown it. Owned by its Enemy. Placed enemies are also
// switched by distance; spawned ones always count as near.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/units/IDistanceActive.h"

class DistanceActiveManager;

namespace Engine {
class Transform;
}

namespace GameLogic {
class GameLayerControl;
}

namespace GameLogic::Units {

class Enemy;

class EnemyLayer : public IDistanceActive {
public:
    static constexpr float FadeTime = 1.0f;

    bool _isLayerActive = false;  // set once the player's layer entered the range; never cleared
    bool IsActiveDis = false;

    ~EnemyLayer() override;

    // Plays only with both the layer and the distance on.
    bool IsActive() const { return _isLayerActive && IsActiveDis; }

    void Init(Enemy* enemy, glm::ivec2 activelayer);
    void UnInit();
    void OnGameLayerChange(int32_t layerlv);
    void ChangeLayer(bool show, bool setDead = false);

    Engine::Transform* GetTransform() const override { return _transform.Get(); }
    void SetTransform(Engine::Transform* transform) override { _transform = transform; }
    bool GetIsActiveDis() const override { return IsActiveDis; }
    void SetIsActiveDis(bool active) override { IsActiveDis = active; }
    void SetActiveByDis(bool active) override;

private:
    // Leaves the distance activation it joined, if that still runs. Done on teardown and when the
    // enemy goes without one (its level scene replaced): an entry left behind would outlive this
    // rule, and a new rule made at the same address would be taken for it and never switched.
    void LeaveDistance();

    Engine::Handle<Engine::Transform> _transform;
    Engine::Handle<Enemy> _enemy;
    Engine::Handle<DistanceActiveManager> _distance;  // set while registered there
    glm::ivec2 _activelayer{0, 0};
    bool _hasRigid = false;
    Engine::Subscription _layers;  // the growth layer changes, after the first look
};

}  // namespace GameLogic::Units
