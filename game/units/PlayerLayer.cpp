/*
 * Turns the player's current growth layer into size, animation stage, speed and draw order. Init
 * remembers the player's speed, applies the current layer by calling the change handler itself,
 * then joins the event so that later changes take the same path. UnInit must come before another
 * Init, or the saved speed would be one that a layer had set. The player and the layer control are
 * held by handle and checked before use, so either may be gone.
 */
#include "game/units/PlayerLayer.h"

#include "engine/core/SceneObject.h"
#include "game/core/Const.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/UnitModel.h"

namespace GameLogic::Units {

void PlayerLayer::Init(Player* player, GameLayerControl* gameLayerControl) {
    _player = player;
    _gameLayerControl = gameLayerControl;
    if (!player) return;
    _playerOriginSpeed = player->MoveSpeed;
    if (!gameLayerControl) return;
    OnGameLayerChange(gameLayerControl->CurLayerLv);
    // A repeated Init keeps the subscription it has, so one layer change does not run the handler
    // twice.
    if (!_layers)
        _layers = gameLayerControl->OnGameLayerChange.Join(
            Extend::Event::MakeCallback<&PlayerLayer::OnGameLayerChange>(this));
}

void PlayerLayer::UnInit() {
    _layers.Reset();
    if (Player* player = _player.Get()) player->MoveSpeed = _playerOriginSpeed;
}

void PlayerLayer::OnGameLayerChange(int32_t layerlv) {
    GameLayerControl* ctrl = _gameLayerControl.Get();
    Player* player = _player.Get();
    if (!ctrl || !player) return;
    const GameLayerInfo& info = ctrl->CurLayerInfo();
    SetScale(info.PlayerSize, ctrl->CurLayerLv == 0);
    UnitModel* model = player->Renderer.Get();
    if (model) model->SetAnimInt(info.PlayerAnimLv);
    player->MoveSpeed = info.CameraSize * Const::PlayerSpeedByCameraSizeFactor;
    // Ten orders per layer: an offset of 5 on layer 2 gives 5 + 20 = 25.
    if (model) model->SetSortingOrder(SortOrderOffset + layerlv * 10);
}

void PlayerLayer::SetScale(float scale, bool immediately) {
    Player* player = _player.Get();
    // Stop the running tween first: two at once would pull the scale towards different sizes.
    if (_scaleTweener.IsActive()) {
        IsDoingLvUpAnim = false;
        _scaleTweener.Kill();
    }
    if (!player) return;
    Engine::Transform& t = player->Trans();
    if (immediately) {
        t.SetLocalScale(glm::vec3(scale));
        return;
    }
    IsDoingLvUpAnim = true;
    _scaleTweener =
        Engine::Tweens::Scale(t, glm::vec3(scale), Const::ChangeScaleTime).SetEase(Engine::EEase::Linear);
    // A weak handle is small enough for the tween to hold without a heap block (a growth step
    // happens in play).
    _scaleTweener.OnComplete([self = Engine::Handle<PlayerLayer>(this)] {
        if (PlayerLayer* layer = self.Get()) layer->OnScaleComplete();
    });
}

void PlayerLayer::OnScaleComplete() {
    IsDoingLvUpAnim = false;
    _scaleTweener = Engine::Tween();
}

}  // namespace GameLogic::Units
