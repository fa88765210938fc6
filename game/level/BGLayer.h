#pragma once
// A background sprite group shown only on a range of growth layers. Unlike enemies and spawners,
// whose ActiveLayer is (first, last), a background's ActiveLayer is (highest, lowest): (2, 0) shows
// on layers 0, 1 and 2; a pair whose x is below its y never shows. Changes fade over 0.1 s.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/level/LevelObserver.h"

namespace GameLogic {

namespace Units {
class UnitModel;
}

class BGLayer : public LevelObserver {
public:
    glm::ivec2 ActiveLayer{0, 0};
    Engine::Handle<Units::UnitModel> Renderer;
    float DefaultAlpha = 1.0f;

    static constexpr float FadeTime = 0.1f;

    void OnLevelInit() override;
    void OnLevelStart() override;
    void OnLevelUnInit() override;
    void OnGameLayerChange(int32_t layerlv);

    // Whether the background shows on growth layer `layer`.
    bool IsShownOn(int32_t layer) const { return !(ActiveLayer.x < layer || ActiveLayer.y > layer); }

    // The designer field: (x, y) as a 2D vector of whole numbers.
    glm::vec2 GetActiveLayer() const { return glm::vec2(ActiveLayer); }
    void SetActiveLayer(glm::vec2 value) { ActiveLayer = glm::ivec2(value); }

private:
    void ApplyLayer(int32_t layer);
    Engine::Subscription _layers;  // the growth layer changes
};

}  // namespace GameLogic
