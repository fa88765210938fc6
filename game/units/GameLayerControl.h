#pragma once
// The level's table of growth layers and the player's current layer. From level start it hears
// every weight change of the player and raises the layer by at most one step per change, never
// lowering it. Reaching layer 1 tells the HUD to show the skill buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "game/core/GameEvent.h"
#include "game/units/GameLayerInfo.h"
#include "game/units/IInitObj.h"

namespace Engine {
struct Value;
}  // namespace Engine

namespace GameLogic {

class GameLayerControl : public Engine::Component, public IInitObj {
public:
    int32_t CurLayerLv = 0;
    // The new layer index; listeners already see it as CurLayerLv.
    Extend::Event::GameEvent<int32_t> OnGameLayerChange;
    std::vector<GameLayerInfo> _gameLayers;  // index = layer; thresholds rise with the index

    // The current record; a default record when the table is empty.
    const GameLayerInfo& CurLayerInfo() const { return GetLayerInfo(CurLayerLv); }
    const std::vector<GameLayerInfo>& GameLayers() const { return _gameLayers; }
    // The record at index clamped to the table.
    const GameLayerInfo& GetLayerInfo(int index) const;

    // Layer 0.
    void Init() override;
    // Starts hearing the player's weight (called by the container's StartLevel).
    void OnLevelStart();
    // Stops hearing it.
    void UnInit() override;
    void OnPlayerWeightChange(int32_t weight);

    // The designer field: the table as a list of flat records.
    std::vector<float> GetLayersFlat() const;
    void SetLayersFlat(std::vector<float> flat);
    // What is wrong with one flat record of 8 numbers (a size the physics or the camera cannot
    // take, a number past the bounds); empty when it is sound.
    static std::string LayerRecordFault(const float* record);
    // What is wrong with a loaded table value (a list of flat records); empty when it is sound.
    static std::string LayersFault(const Engine::Value& flat);

private:
    Engine::Subscription _weight;  // the player's weight changes
};

}  // namespace GameLogic
