#include "game/flow/LevelControl_Endless.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Settings.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"
#include "game/level/LevelGoal.h"
#include "game/spawn/Spawner_OutSightPoint.h"
#include "game/spawn/Spawner_Path.h"
#include "game/spawn/UnitSpawnerBase.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"

namespace GameLogic {

namespace {

// Weights stay far from the int's limit however long a run lasts.
constexpr double kMaxWeight = 1e9;

int32_t Grown(int32_t value, double factor) {
    const double grown = std::min(kMaxWeight, std::round(static_cast<double>(value) * factor));
    return std::max(value, static_cast<int32_t>(grown));
}

}  // namespace

LevelControl_Endless::LevelControl_Endless(LevelManager* levelManager, std::string keyBest,
                                           Assets::Config::LevelData sea)
    : LevelControlBase(levelManager, std::string(), std::string()),
      _keyBest(std::move(keyBest)),
      _sea(std::move(sea)) {
    _curLevelData = &_sea;
    _curUnlockID = _sea.ID;
}

void LevelControl_Endless::Initialize() {
    _curLevelData = &_sea;
    LoadBest();
}

void LevelControl_Endless::SetCurLevel(uint32_t levelid) {
    if (levelid == _sea.ID) _curLevelData = &_sea;
}

const Assets::Config::LevelData* LevelControl_Endless::GetLvData(uint32_t id) const {
    return id == _sea.ID ? &_sea : nullptr;
}

void LevelControl_Endless::LoadBest() {
    // A stored value of the wrong kind (a hand edit, a torn copy) is replaced by 0 by the settings
    // themselves, with their one line; a negative one is no score either.
    const int stored = Engine::Settings::GetInt(_keyBest, 0);
    _best = std::max(0, stored);
    if (stored >= 0) return;
    Engine::Settings::SetInt(_keyBest, 0);
    MDebug::LogError(_keyBest + " held " + std::to_string(stored) + ", which is no score; replaced by 0");
}

float LevelControl_Endless::HunterShare(int32_t n) {
    return std::min(MaxHunterSpeedShare,
                    HunterSpeedShare + HunterSpeedStep * static_cast<float>(std::max(0, n - 1)));
}

GameLayerInfo LevelControl_Endless::NextLayer(const GameLayerInfo& last) {
    GameLayerInfo next = last;
    next.PlayerWeight = std::max(last.PlayerWeight + 1, Grown(last.PlayerWeight, ThresholdGrowth));
    const float camera = std::min(CameraCeiling, last.CameraSize * CameraGrowth);
    const float zoom = last.CameraSize > 0.0f ? camera / last.CameraSize : 1.0f;
    next.CameraSize = camera;
    next.PlayerSize = last.PlayerSize * zoom;
    next.PlayerAnimLv = std::min(2, last.PlayerAnimLv + (zoom > 1.0f ? 1 : 0));
    const glm::vec2 centre(last.MapRect.X + last.MapRect.Width * 0.5f,
                           last.MapRect.Y + last.MapRect.Height * 0.5f);
    const glm::vec2 size(last.MapRect.Width * zoom, last.MapRect.Height * zoom);
    next.MapRect = Engine::Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
    return next;
}

void LevelControl_Endless::BeginRun(GameLayerControl& layers, LevelGoal& goal,
                                    const std::vector<UnitSpawnerBase*>& spawners, int32_t startWeight) {
    _layers = &layers;
    _goal = &goal;
    _spawners.clear();
    _spawners.reserve(spawners.size());
    for (UnitSpawnerBase* s : spawners) _spawners.emplace_back(s);
    // Layers are added in play: their room is made now.
    layers._gameLayers.reserve(MaxLayers);
    if (!layers._gameLayers.empty()) goal.GoalWeight = layers._gameLayers.back().PlayerWeight;
    _score = _lastWeight = startWeight;
    _bitesAtFloor = 0;
    _layersAdded = 0;
    _layersPastCeiling = 0;
    _creatureGrowth = 1.0f;
    _running = true;
    _over = false;
    _newBest = false;
}

void LevelControl_Endless::OnGoalReached() {
    GameLayerControl* layers = _layers.Get();
    LevelGoal* goal = _goal.Get();
    if (!_running || !layers || !goal || layers->_gameLayers.empty()) return;
    if (layers->_gameLayers.size() >= MaxLayers ||
        layers->_gameLayers.back().PlayerWeight >= kMaxWeight / 2) {
        // No room left: the last layer stays the last and the goal rises with the creatures.
        goal->GoalWeight = Grown(goal->GoalWeight, ThresholdGrowth);
    } else {
        const GameLayerInfo last = layers->_gameLayers.back();
        const GameLayerInfo next = NextLayer(last);
        layers->_gameLayers.push_back(next);
        goal->GoalWeight = next.PlayerWeight;
        ++_layersAdded;
        if (last.CameraSize >= CameraCeiling) {
            // The view is as wide as it gets: the sea's creatures grow with the thresholds instead.
            const double step = static_cast<double>(next.PlayerWeight) / std::max(1, last.PlayerWeight);
            _creatureGrowth *= static_cast<float>(step);
            // Food gives a little less of each new layer than the layer before, so layers take
            // longer among the hunters as the run goes on.
            const double meal = std::pow(step, MealGrowth);
            ++_layersPastCeiling;
            const float hunterSpeed =
                HunterShare(_layersPastCeiling) * next.CameraSize * Const::PlayerSpeedByCameraSizeFactor;
            for (const auto& h : _spawners)
                if (UnitSpawnerBase* s = h.Get()) Grow(*s, step, meal, last.PlayerWeight, hunterSpeed);
        }
    }
}

void LevelControl_Endless::Grow(UnitSpawnerBase& s, double step, double meal, int32_t lastThreshold,
                                float hunterSpeed) {
    const bool hunter = s.UnitWeight > lastThreshold;
    s.UnitWeight = Grown(s.UnitWeight, step);
    s.UnitEatWeight = Grown(s.UnitEatWeight, meal);
    if (auto* out = dynamic_cast<Spawner_OutSightPoint*>(&s)) out->Attack = Grown(out->Attack, step);
    if (auto* path = dynamic_cast<Spawner_Path*>(&s)) path->Attack = Grown(path->Attack, step);
    // And the hunters come a little more often and a little faster each time.
    if (hunter) {
        s.Interval = std::max(MinHunterInterval, s.Interval * HunterPace);
        s.MoveSpeed = hunterSpeed;
    }
    // The creatures already in the sea grow too: a hunter lives until it is eaten, and one left at
    // its old weight would soon be a meal.
    for (const auto& u : s.LiveUnits()) {
        Units::Enemy* e = u.Get();
        if (!e) continue;
        e->Weight = Grown(e->Weight, step);
        e->CurWeight = e->Weight;  // what the eat detector compares with the player's
        e->EatWeight = Grown(e->EatWeight, meal);
        e->Attack = Grown(e->Attack, step);
        if (hunter) e->MoveSpeed = hunterSpeed;
    }
}

void LevelControl_Endless::OnPlayerWeight(int32_t weight, bool bitten, int32_t floor) {
    if (!_running || _over) return;
    _lastWeight = weight;
    _score = std::max(_score, weight);
    // A bite that leaves the player at the floor (the hurt floor holds it there) counts, whether it
    // took the last of the weight above the threshold or found the player there already.
    if (!bitten || weight > floor) return;
    if (++_bitesAtFloor < BitesToEnd) return;
    _over = true;
    OnRunOver.Invoke();
}

bool LevelControl_Endless::EndRun() {
    if (!_running) return false;
    _running = false;
    _newBest = _score > _best;
    if (_newBest) {
        _best = _score;
        Engine::Settings::SetInt(_keyBest, _best);
    }
    return _newBest;
}

}  // namespace GameLogic
