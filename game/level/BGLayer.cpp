/*
 * Fades a background renderer in or out according to the current game layer. Level init applies
 * layer 0, level start subscribes to layer changes, and level uninit ends the subscription.
 */
#include "game/level/BGLayer.h"

#include "game/level/LevelContainer.h"
#include "game/units/GameLayerControl.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

void BGLayer::OnLevelInit() { ApplyLayer(0); }

void BGLayer::OnLevelStart() {
    LevelContainer* container = _levelContainer.Get();
    GameLayerControl* layers = container ? container->GameLayerCtrl.Get() : nullptr;
    // Without a layer control _listening stays false, so uninit has nothing to undo; a repeated
    // start adds no second callback.
    if (!layers || _listening) return;
    layers->OnGameLayerChange.Add(Extend::Event::MakeCallback<&BGLayer::OnGameLayerChange>(this));
    _listening = true;
}

void BGLayer::OnLevelUnInit() {
    if (!_listening) return;
    // Cleared before the lookup, so the next start can subscribe even if the container is already
    // gone.
    _listening = false;
    LevelContainer* container = _levelContainer.Get();
    if (GameLayerControl* layers = container ? container->GameLayerCtrl.Get() : nullptr)
        layers->OnGameLayerChange.Remove(Extend::Event::MakeCallback<&BGLayer::OnGameLayerChange>(this));
}

void BGLayer::OnGameLayerChange(int32_t layerlv) { ApplyLayer(layerlv); }

void BGLayer::ApplyLayer(int32_t layer) {
    if (Units::UnitModel* model = Renderer.Get())
        model->DoFade(IsShownOn(layer) ? DefaultAlpha : 0.0f, FadeTime);
}

}  // namespace GameLogic
