/*
 * Turns the flat growth table into layer records and steps the current layer through them as the
 * player's weight changes. LayersFault judges a loaded value and SetLayersFlat builds the records,
 * both by way of LayerRecordFault, so they agree on what a sound layer is. In play, OnLevelStart
 * joins the player's weight event, and OnPlayerWeightChange then moves CurLayerLv and raises
 * OnGameLayerChange until UnInit leaves the event.
 */
#include "game/units/GameLayerControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/ContentLimits.h"
#include "game/core/MDebug.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic {

namespace {
constexpr size_t kFlatRecord = 8;

std::string Shown(float v) {
    std::string text = std::to_string(v);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string GameLayerControl::LayerRecordFault(const float* r) {
    using namespace ContentLimits;
    // The test is a negated "within bounds" because a comparison with NaN is false: NaN is caught
    // here along with infinity, and the plain r[0] < 0 below can rely on finite numbers.
    for (size_t k = 0; k < kFlatRecord; ++k)
        if (!(std::abs(r[k]) <= kMaxWeight))
            return "a number is not finite or beyond " + Shown(float(kMaxWeight));
    if (r[0] < 0.0f) return "player weight " + Shown(r[0]) + " is below 0";
    if (!(r[1] >= kMinScale && r[1] <= kMaxScale))
        return "player size " + Shown(r[1]) + " is outside " + Shown(float(kMinScale)) + " to " +
               Shown(float(kMaxScale));
    if (!(r[3] > 0.0f && r[3] <= kMaxLength))
        return "camera size " + Shown(r[3]) + " is outside 0 to " + Shown(float(kMaxLength));
    // A side may be twice as long as a corner is far out, so a map from -kMaxLength to +kMaxLength
    // still fits.
    for (size_t k = 4; k < 6; ++k)
        if (!(std::abs(r[k]) <= kMaxLength))
            return "map corner " + Shown(r[k]) + " is beyond " + Shown(float(kMaxLength));
    for (size_t k = 6; k < 8; ++k)
        if (!(r[k] > 0.0f && r[k] <= 2 * kMaxLength))
            return "map side " + Shown(r[k]) + " is outside 0 to " + Shown(float(2 * kMaxLength));
    return {};
}

std::string GameLayerControl::LayersFault(const Engine::Value& flat) {
    const auto* list = flat.TryAs<Engine::ValueList>();
    if (!list) return {};  // the wrong kind is the loader's to report
    std::vector<float> numbers;
    numbers.reserve(list->size());
    for (const Engine::Value& v : *list) {
        // Narrowing a double beyond float's range would be undefined, so one past the weight
        // bound, or NaN, becomes infinity, which LayerRecordFault rejects.
        if (const auto* i = v.TryAs<int64_t>())
            numbers.push_back(static_cast<float>(*i));
        else if (const auto* d = v.TryAs<double>())
            numbers.push_back(std::abs(*d) <= ContentLimits::kMaxWeight ? static_cast<float>(*d) : INFINITY);
        else
            return {};
    }
    if (numbers.size() % kFlatRecord != 0)
        return "takes 8 numbers per layer (weight, size, anim level, camera size, map x, y, width, "
               "height); " +
               std::to_string(numbers.size() % kFlatRecord) + " left over";
    for (size_t i = 0; i + kFlatRecord <= numbers.size(); i += kFlatRecord)
        if (std::string fault = LayerRecordFault(numbers.data() + i); !fault.empty())
            return "layer " + std::to_string(i / kFlatRecord) + ": " + fault;
    return {};
}

namespace {

Units::Player* CurrentPlayer() { return LevelContext::Player(); }
}  // namespace

// With three layers, index -1 gives layer 0 and 7 gives layer 2. The reference points into the
// table, so it must not be kept across SetLayersFlat.
const GameLayerInfo& GameLayerControl::GetLayerInfo(int index) const {
    static const GameLayerInfo kEmpty;
    if (_gameLayers.empty()) return kEmpty;
    const int last = static_cast<int>(_gameLayers.size()) - 1;
    return _gameLayers[static_cast<size_t>(std::clamp(index, 0, last))];
}

void GameLayerControl::Init() { CurLayerLv = 0; }

void GameLayerControl::OnLevelStart() {
    // A repeated call keeps the existing subscription. Without a player it stays empty, so a later
    // call can still join.
    if (_weight) return;
    if (Units::Player* player = CurrentPlayer())
        _weight = player->OnWeightChange.Join(
            Extend::Event::MakeCallback<&GameLayerControl::OnPlayerWeightChange>(this));
}

void GameLayerControl::UnInit() { _weight.Reset(); }

void GameLayerControl::OnPlayerWeightChange(int32_t weight) {
    // An empty table gives last = -1, so the handler returns before it indexes anything.
    const int32_t last = static_cast<int32_t>(_gameLayers.size()) - 1;
    if (CurLayerLv >= last) return;
    const int32_t next = CurLayerLv + 1;
    // With thresholds 0, 10 and 20, a jump from weight 5 to 25 on layer 0 gives layer 1; layer 2
    // waits for the next weight change.
    if (_gameLayers[static_cast<size_t>(next)].PlayerWeight > weight) return;
    CurLayerLv = next;
    OnGameLayerChange.Invoke(next);
    if (CurLayerLv == 1)
        Extend::Event::MessageCenter::SendMessage<>(Extend::Event::MessageID::UI_GAME_SHOW_SKILL_ITEM);
}

// The field order must match the one SetLayersFlat reads.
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

// Nineteen numbers make two layers, and the last three are dropped with an error. CurLayerLv is
// left as it is.
void GameLayerControl::SetLayersFlat(std::vector<float> flat) {
    if (flat.size() % kFlatRecord != 0)
        MDebug::LogError(
            "GameLayerControl: _gameLayers takes 8 numbers per layer (weight, size, anim level, "
            "camera size, map x, y, width, height); the last " +
            std::to_string(flat.size() % kFlatRecord) + " are ignored");
    _gameLayers.clear();
    for (size_t i = 0; i + kFlatRecord <= flat.size(); i += kFlatRecord) {
        // Sizes become the player's scale and the camera's view, so the table goes whole or not
        // at all: a level left without layers is reported rather than half-built.
        if (const std::string fault = LayerRecordFault(flat.data() + i); !fault.empty()) {
            MDebug::LogError("GameLayerControl: _gameLayers layer " + std::to_string(i / kFlatRecord) + ": " +
                             fault + "; the level has no growth layers");
            _gameLayers.clear();
            return;
        }
        GameLayerInfo l;
        // The cast drops a fraction, so 12.7 becomes 12. It has to follow the check, since
        // converting NaN or infinity to an integer is undefined.
        l.PlayerWeight = static_cast<int32_t>(flat[i]);
        l.PlayerSize = flat[i + 1];
        l.PlayerAnimLv = static_cast<int32_t>(flat[i + 2]);
        l.CameraSize = flat[i + 3];
        l.MapRect = Engine::Rect(flat[i + 4], flat[i + 5], flat[i + 6], flat[i + 7]);
        _gameLayers.push_back(l);
    }
}

}  // namespace GameLogic
