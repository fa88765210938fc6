/*
 * Keeps a list of observers and tells them whether they lie in a square around the player's
 * recorded position. Initialize joins the level's events; the level start then finds the layer
 * controller, joins its changes and sets the distances through SetDistance, which ends in a full
 * pass. From then on OnFrame starts a new pass when the player has moved far enough. The recorded
 * position changes only at a pass or a level start, so the switches and IsOutOfActiveDistance
 * share one square.
 */
#include "game/units/DistanceActiveManager.h"

#include <algorithm>
#include <cmath>

#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

using GameLogic::GameLayerControl;
using GameLogic::IDistanceActive;

void DistanceActiveManager::Initialize() {
    // Joins from an earlier call are dropped first, so a repeated Initialize does not hear an
    // event twice.
    LeaveEvents();
    GameLogic::LevelHost* lm = GameLogic::LevelContext::Host();
    _levelHost = lm;
    GameLogic::Units::Player* player = lm ? lm->Player.Get() : nullptr;
    _playerTrans = player ? &player->GetTransform() : nullptr;
    if (lm) {
        _host.Keep(
            lm->OnLevelStart.Join(Extend::Event::MakeCallback<&DistanceActiveManager::OnLevelStart>(this)));
        _host.Keep(lm->OnLevelComplete.Join(
            Extend::Event::MakeCallback<&DistanceActiveManager::OnLevelComplete>(this)));
    }
}

void DistanceActiveManager::OnDestroyed() { LeaveEvents(); }

void DistanceActiveManager::LeaveEvents() {
    _layers.Reset();
    _host.Clear();
}

// With the player gone this returns the last position, so OnFrame sees no movement and starts no
// pass.
glm::vec3 DistanceActiveManager::PlayerPosition() const {
    const Engine::Transform* t = _playerTrans.Get();
    return t ? t->LocalPosition() : _lastPosition;
}

void DistanceActiveManager::OnLevelStart() {
    _lastPosition = PlayerPosition();
    // A level replaced before it completed never left its controller's event: leave it now.
    _layers.Reset();
    GameLogic::LevelHost* lm = _levelHost.Get();
    GameLogic::LevelUnits* container = lm ? lm->Container() : nullptr;
    GameLayerControl* ctrl = container ? container->GameLayerCtrl.Get() : nullptr;
    _gameLayerControl = ctrl;
    if (ctrl)
        _layers = ctrl->OnGameLayerChange.Join(
            Extend::Event::MakeCallback<&DistanceActiveManager::SetDistance>(this));
    SetDistance(ctrl ? ctrl->CurLayerLv : 0);
    _levelStart = true;
}

void DistanceActiveManager::OnLevelComplete() {
    Clear();
    _layers.Reset();
    _levelStart = false;
}

void DistanceActiveManager::Register(IDistanceActive* observer) {
    if (!observer) return;
    const auto same = [observer](const Entry& e) { return e.Observer == observer; };
    if (std::any_of(_observers.begin(), _observers.end(), same)) return;
    Entry entry{observer, observer->GetTransform()};
    _observers.push_back(entry);
    // Works on the local copy, which stays valid even if the observer's switch changes the list.
    Evaluate(entry);
}

void DistanceActiveManager::Remove(IDistanceActive* observer) {
    const auto it = std::find_if(_observers.begin(), _observers.end(),
                                 [observer](const Entry& e) { return e.Observer == observer; });
    if (it != _observers.end()) _observers.erase(it);
}

void DistanceActiveManager::Clear() { _observers.clear(); }

bool DistanceActiveManager::IsOutOfActiveDistance(const glm::vec3& pos) const {
    return std::abs(pos.x - _lastPosition.x) > _activeDistance ||
           std::abs(pos.y - _lastPosition.y) > _activeDistance;
}

void DistanceActiveManager::OnFrame() {
    if (!_levelStart) return;
    const glm::vec3 d = PlayerPosition() - _lastPosition;
    // Both sides are squared, which saves a root: a camera size of 10 gives an active distance of
    // 15 and a check distance of 3, kept as 9, so a move of 3.1 (9.61) starts a pass.
    if (glm::dot(d, d) > _checkDistance) CalculateDistance();
}

void DistanceActiveManager::SetDistance(int32_t /*layer*/) {
    // The layer's record is read through the controller, which already names the new layer.
    const GameLayerControl* ctrl = _gameLayerControl.Get();
    const float cameraSize = ctrl ? ctrl->CurLayerInfo().CameraSize : 0.0f;
    _activeDistance = cameraSize * ActiveDistanceFactor;
    const float check = _activeDistance * CheckDistanceFactor;
    _checkDistance = check * check;
    CalculateDistance();
}

void DistanceActiveManager::Evaluate(Entry& entry) const {
    const Engine::Transform* t = entry.Trans.Get();
    if (!t) return;
    const glm::vec3& p = t->LocalPosition();
    // The edge counts as near, matching the strict comparison in IsOutOfActiveDistance.
    const bool active = std::abs(p.x - _lastPosition.x) <= _activeDistance &&
                        std::abs(p.y - _lastPosition.y) <= _activeDistance;
    entry.Observer->SetActiveByDis(active);
}

void DistanceActiveManager::CalculateDistance() {
    _lastPosition = PlayerPosition();
    // Last to first, so that dropping an entry does not skip the next one. The length is re-read
    // each step: an entry's switch may remove entries.
    for (size_t i = _observers.size(); i-- > 0;) {
        // One switch may remove several entries, which can leave i past the new end.
        if (i >= _observers.size()) continue;
        Entry& entry = _observers[i];
        // The handle is tested before the observer is called, since the plain pointer may dangle
        // once the transform is gone.
        Engine::Transform* t =
            entry.Observer && entry.Trans.IsAlive() ? entry.Observer->GetTransform() : nullptr;
        if (!t) {
            _observers.erase(_observers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The observer may have been given another transform since the last pass.
        entry.Trans = t;
        Evaluate(entry);
    }
}
