#pragma once
// Presents the player on its growth layer: scale (at once on layer 0, tweened over 0.3 s later),
// the model's "level" stage, the move speed (the camera's half-height per second, so the speed
// across the screen stays the same) and the sprites' draw order.

#include <cstdint>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace GameLogic {
class GameLayerControl;
}

namespace GameLogic::Units {

class Player;

class PlayerLayer : public Engine::Component {
public:
    int32_t SortOrderOffset = 0;
    bool IsDoingLvUpAnim = false;  // while the level-up scale tween runs

    // Applies the current layer at once and joins the layer-change event.
    void Init(Player* player, GameLayerControl* gameLayerControl);
    // Leaves the event and gives the player back its speed from before the level.
    void UnInit();
    void OnGameLayerChange(int32_t layerlv);
    void SetScale(float scale, bool immediately);

private:
    void OnScaleComplete();

    Engine::Handle<GameLayerControl> _gameLayerControl;
    Engine::Handle<Player> _player;
    float _playerOriginSpeed = 0.0f;
    Engine::Tween _scaleTweener;
    Engine::Subscription _layers;  // the growth layer changes
};

}  // namespace GameLogic::Units
