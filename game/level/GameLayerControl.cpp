/*
 * Turns the player's weight into growth steps over a table of layers. OnLevelStart subscribes to
 * the weight event, each event can raise CurLayerLv by one, and the step is passed on through
 * OnGameLayerChange. The same table can be read and replaced as a flat list of floats, for which
 * both directions must keep one field order.
 */
#include "game/level/GameLayerControl.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/MDebug.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/level/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic {

namespace {
// Numbers per layer; it has to match the field order in GetLayersFlat and SetLayersFlat.
constexpr size_t kFlatRecord = 8;

Units::Player* CurrentPlayer() { return LevelContext::Player(); }
}  // namespace

const GameLayerInfo& GameLayerControl::GetLayerInfo(int index) const {
    static const GameLayerInfo kEmpty;
    if (_gameLayers.empty()) return kEmpty;
    const int last = static_cast<int>(_gameLayers.size()) - 1;
    // With three layers, index 5 gives layer 2 and index -1 gives layer 0.
    return _gameLayers[static_cast<size_t>(std::clamp(index, 0, last))];
}

void GameLayerControl::Init() { CurLayerLv = 0; }

void GameLayerControl::OnLevelStart() {
    if (_listening) return;
    // Without a player the flag stays false, so a later call can still subscribe.
    if (Units::Player* player = CurrentPlayer()) {
        player->OnWeightChange.Add(
            Extend::Event::MakeCallback<&GameLayerControl::OnPlayerWeightChange>(this));
        _listening = true;
    }
}

void GameLayerControl::UnInit() {
    if (!_listening) return;
    _listening = false;
    if (Units::Player* player = CurrentPlayer())
        player->OnWeightChange.Remove(
            Extend::Event::MakeCallback<&GameLayerControl::OnPlayerWeightChange>(this));
}

// Moves up at most one layer per event and never down. With thresholds 0, 100 and 300, a weight of
// 350 on layer 0 leads to layer 1, and the next event of at least 300 leads to layer 2. An empty
// table makes `last` -1, which returns at once.
void GameLayerControl::OnPlayerWeightChange(int32_t weight) {
    const int32_t last = static_cast<int32_t>(_gameLayers.size()) - 1;
    if (CurLayerLv >= last) return;
    const int32_t next = CurLayerLv + 1;
    if (_gameLayers[static_cast<size_t>(next)].PlayerWeight > weight) return;
    // Set before the event goes out, because listeners such as the camera read the current layer
    // from this object.
    CurLayerLv = next;
    OnGameLayerChange.Invoke(next);
    if (CurLayerLv == 1)
        Extend::Event::MessageCenter::SendMessage<>(Extend::Event::MessageID::UI_GAME_SHOW_SKILL_ITEM);
}

std::vector<float> GameLayerControl::GetLayersFlat() const {
    std::vector<float> flat;
    flat.reserve(_gameLayers.size() * kFlatRecord);
    for (const GameLayerInfo& l : _gameLayers) {
        flat.insert(flat.end(),
                    {static_cast<float>(l.PlayerWeight), l.PlayerSize, static_cast<float>(l.PlayerAnimLv),
                     l.CameraSize, l.MapRect.X, l.MapRect.Y, l.MapRect.Width, l.MapRect.Height});
    }
    return flat;
}

void GameLayerControl::SetLayersFlat(std::vector<float> flat) {
    if (flat.size() % kFlatRecord != 0)
        MDebug::LogError(
            "GameLayerControl: _gameLayers takes 8 numbers per layer (weight, size, anim level, "
            "camera size, map x, y, width, height); the last " +
            std::to_string(flat.size() % kFlatRecord) + " are ignored");
    _gameLayers.clear();
    // Adding to i avoids the unsigned wrap that size() - 8 would give on a short list. 17 numbers
    // make two layers.
    for (size_t i = 0; i + kFlatRecord <= flat.size(); i += kFlatRecord) {
        GameLayerInfo l;
        // The cast drops the fraction: 99.9 becomes 99.
        l.PlayerWeight = static_cast<int32_t>(flat[i]);
        l.PlayerSize = flat[i + 1];
        l.PlayerAnimLv = static_cast<int32_t>(flat[i + 2]);
        l.CameraSize = flat[i + 3];
        l.MapRect = Engine::Rect(flat[i + 4], flat[i + 5], flat[i + 6], flat[i + 7]);
        _gameLayers.push_back(l);
    }
}

}  // namespace GameLogic
