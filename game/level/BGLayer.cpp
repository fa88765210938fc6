/*
 * Fades a background model in or out with the growth layer. Level init applies layer 0, level
 * start joins the layer event, and uninit drops that subscription.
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
    // A start repeated without an uninit keeps the first subscription, so a change is not handled
    // twice.
    if (!layers || _layers) return;
    _layers = layers->OnGameLayerChange.Join(Extend::Event::MakeCallback<&BGLayer::OnGameLayerChange>(this));
}

void BGLayer::OnLevelUnInit() { _layers.Reset(); }

void BGLayer::OnGameLayerChange(int32_t layerlv) { ApplyLayer(layerlv); }

void BGLayer::ApplyLayer(int32_t layer) {
    if (Units::UnitModel* model = Renderer.Get())
        model->DoFade(IsShownOn(layer) ? DefaultAlpha : 0.0f, FadeTime);
}

}  // namespace GameLogic
