#pragma once
// Progress of the endless level mode: one long sea whose growth layers keep coming. Each time the
// player reaches the goal (the threshold of the last layer of the table) a new layer is added past
// it and the goal moves to that one: the camera opens out by CameraGrowth a layer up to
// CameraCeiling, and past the ceiling the sea stays as it is while its creatures keep growing
// instead (every spawner's weights and attacks by the same step as the thresholds, eat weights a
// little less; the hunters among them come more often and swim at a share of the player's speed
// that rises layer by layer, never quite the player's own).
//
// The run ends on the player's BitesToEnd-th bite at the floor of its layer: a bite that leaves the
// player at the lowest weight a bite can leave (the layer's threshold, or the level's start weight),
// whether it took the last weight above it or found the player there already. The score is the highest weight
// reached; the best score is kept in the stored setting under the best key ("EndlessBest"); a stored value
// that is not a whole number of at least 0 is repaired to 0 with one line.
//
// The mode has a single level, the endless sea's row. It opens once level OpenedByLevel is won.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/config/LevelData.h"
#include "game/core/GameEvent.h"
#include "game/flow/LevelControlBase.h"
#include "game/units/GameLayerInfo.h"

namespace GameLogic {
class GameLayerControl;
class LevelGoal;
class UnitSpawnerBase;
namespace Units {
class Player;
}

class LevelControl_Endless : public LevelControlBase {
public:
    static constexpr int32_t BitesToEnd = 3;
    static constexpr float ThresholdGrowth = 1.6f;  // each new layer's threshold over the last one's
    static constexpr float CameraGrowth = 1.2f;     // the camera's half-height, layer over layer
    static constexpr float CameraCeiling = 16.0f;   // the widest view
    static constexpr uint32_t OpenedByLevel = 10;
    // Past the ceiling, a spawner of creatures heavier than the new threshold spawns this much
    // sooner each layer, down to MinHunterInterval seconds.
    static constexpr float HunterPace = 0.9f;
    static constexpr float MinHunterInterval = 1.5f;
    // Past the ceiling the hunters swim at this share of the player's speed on the new layer, up by
    // HunterSpeedStep a layer to MaxHunterSpeedShare: a hunter seen in time can be outswum, one
    // that is not catches a careless player.
    static constexpr float HunterSpeedShare = 0.7f;
    static constexpr float HunterSpeedStep = 0.03f;
    static constexpr float MaxHunterSpeedShare = 0.95f;
    // Past the ceiling, eat weights grow by the thresholds' step to this power.
    static constexpr double MealGrowth = 0.75;
    static constexpr size_t MaxLayers = 64;  // room kept in the layer table; a run never gets near

    LevelControl_Endless(LevelManager* levelManager, std::string keyBest, Assets::Config::LevelData sea);

    // Reads the best score.
    void Initialize() override;
    void SetCurLevel(uint32_t levelid) override;
    bool IsLevelUnlock(uint32_t levelid) const override { return levelid == _sea.ID; }
    void LevelComplete() override {}
    void AddLevelID() override {}
    uint32_t MinLvID() const override { return _sea.ID; }
    uint32_t LvCount() const override { return 1; }
    uint32_t MaxLvID() const override { return _sea.ID; }
    const Assets::Config::LevelData* GetLvData(uint32_t id) const override;
    // The current level is always the sea; nothing of it is stored.
    void LoadCurLv() override { _curLevelData = &_sea; }
    void SaveCurLv() override {}
    void LoadPassLv() override {}
    void SavePassLv() override {}

    // A new run over a set-up level: the goal is put on the last layer of the table, the spawners
    // are noted for the growth past the ceiling, the bites and the score start from nothing.
    void BeginRun(GameLayerControl& layers, LevelGoal& goal, const std::vector<UnitSpawnerBase*>& spawners,
                  int32_t startWeight);
    // The goal was reached: a new layer past it, the goal on it.
    void OnGoalReached();
    // Every weight change of the player while the run plays. `bitten` when the change is a bite,
    // `floor` the lowest weight a bite can leave. Raises OnRunOver once, on the ending bite.
    void OnPlayerWeight(int32_t weight, bool bitten, int32_t floor);
    // The run is over: a better score becomes the best and is stored. True when it did.
    bool EndRun();

    bool IsRunning() const { return _running; }
    bool IsRunOver() const { return _over; }
    int32_t Score() const { return _score; }
    int32_t Best() const { return _best; }
    bool IsNewBest() const { return _newBest; }
    int32_t BitesAtFloor() const { return _bitesAtFloor; }
    int32_t LayersAdded() const { return _layersAdded; }
    // The creatures' growth past the ceiling so far (1 until then).
    float CreatureGrowth() const { return _creatureGrowth; }
    // The hunters' share of the player's speed on the `n`-th layer past the ceiling (from 1).
    static float HunterShare(int32_t n);

    // The layer after `last`: the threshold up by ThresholdGrowth, the camera, the player and the map
    // up by CameraGrowth until the camera reaches CameraCeiling, then as they are.
    static GameLayerInfo NextLayer(const GameLayerInfo& last);

    // Raised when the ending bite lands.
    Extend::Event::GameEvent<> OnRunOver;

private:
    void LoadBest();
    // One layer's growth past the ceiling of a spawner and of its creatures in the sea.
    void Grow(UnitSpawnerBase& s, double step, double meal, int32_t lastThreshold, float hunterSpeed);

    const std::string _keyBest;
    Assets::Config::LevelData _sea;
    Engine::Handle<GameLayerControl> _layers;
    Engine::Handle<LevelGoal> _goal;
    std::vector<Engine::Handle<UnitSpawnerBase>> _spawners;
    int32_t _best = 0;
    int32_t _score = 0;
    int32_t _lastWeight = 0;
    int32_t _bitesAtFloor = 0;
    int32_t _layersAdded = 0;
    int32_t _layersPastCeiling = 0;
    float _creatureGrowth = 1.0f;
    bool _running = false;
    bool _over = false;
    bool _newBest = false;
};

}  // namespace GameLogic
