/*
 * Drives a level through init, start and teardown by calling its parts in a fixed order and then
 * its observers. OnStart offers the container to the host; Init with camera and player stores both
 * before the plain Init wires them together. StartLevel opens the weight-driven growth, and UnInit
 * undoes the wiring while the stored handles still lead to the parts. A missing part is logged and
 * passed over, so the remaining steps still run.
 */
#include "game/level/LevelContainer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/core/MDebug.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelGoal.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic {

namespace {
constexpr const char* kPlayerPosition = "PlayerPosition";
}

void LevelContainer::OnStart() {
    // A null host, or one that is not an ILevelContainerHost, makes the cast null and the
    // container stays unannounced.
    if (auto* host = dynamic_cast<ILevelContainerHost*>(LevelContext::Host())) host->SetContainer(this);
}

// Returns true when the part is absent, so callers test the negated result before using it.
bool LevelContainer::ReportMissing(const void* part, const char* name) const {
    if (part) return false;
    MDebug::LogError(std::string("LevelContainer: ") + name + " is missing in level scene " +
                     GetSceneObject().Path());
    return true;
}

void LevelContainer::Init(CameraControl* cameraCtrl, Units::Player* player) {
    CameraCtrl = cameraCtrl;
    Player = player;
    Engine::Transform* marker = GetTransform().Find(kPlayerPosition);
    PlayerOriginParam = marker;
    // Local values are copied: the marker is a direct child of the container, which sits at the
    // level's origin.
    if (!ReportMissing(marker, kPlayerPosition) && player) {
        // Placed before Init() so that the player's own init and the observers find it at the
        // start.
        player->GetTransform().SetLocalPosition(marker->LocalPosition());
        player->GetTransform().SetLocalRotation(marker->LocalRotation());
    }
    Init();
}

void LevelContainer::Init() {
    GameLayerControl* layers = GameLayerCtrl.Get();
    CameraControl* camera = CameraCtrl.Get();
    Units::Player* player = Player.Get();
    LevelGoal* goal = LevelGoalCtrl.Get();
    // The layer goes back to 0 before the camera reads its size and map; after a run that ended on
    // layer 2, the camera would otherwise open with that layer's view.
    if (!ReportMissing(layers, "GameLayerCtrl")) layers->Init();
    if (!ReportMissing(camera, "CameraCtrl") && layers) camera->Init(layers);
    if (!ReportMissing(player, "Player")) player->Init();
    if (camera && player) camera->SetTarget(&player->GetTransform());
    // The goal takes the player from this container, so Player must already be set.
    if (!ReportMissing(goal, "LevelGoalCtrl")) goal->Init(this);
    _inited = true;
    ForEachObserver([](ILevelObserver& ob) { ob.OnLevelInit(); });
}

void LevelContainer::StartLevel() {
    // Listening begins before the observers start, so a weight change made by one of them already
    // counts.
    if (GameLayerControl* layers = GameLayerCtrl.Get()) layers->OnLevelStart();
    ForEachObserver([](ILevelObserver& ob) { ob.OnLevelStart(); });
}

void LevelContainer::UnInit() {
    if (!_inited) return;
    // Cleared first, so a nested call from an observer returns at once.
    _inited = false;
    ForEachObserver([](ILevelObserver& ob) { ob.OnLevelUnInit(); });
    // The goal leaves the weight event through Player, so it goes before the player is torn down.
    if (LevelGoal* goal = LevelGoalCtrl.Get()) goal->UnInit();
    if (Units::Player* player = Player.Get()) player->UnInit();
    if (CameraControl* camera = CameraCtrl.Get()) camera->UnInit();
    if (GameLayerControl* layers = GameLayerCtrl.Get()) layers->UnInit();
    for (auto& [name, pool] : _levelObjPool)
        if (pool) pool->CleanPool();
    _levelObjPool.clear();
}

template <class F>
void LevelContainer::ForEachObserver(F&& call) {
    // By index with the length re-read each step: an observer may register or leave while hearing.
    for (size_t i = 0; i < _levelObservers.size(); ++i) {
        // A copy, because the callback may register an observer and make the vector move its
        // entries.
        const ObserverEntry entry = _levelObservers[i];
        // IsObject tells a destroyed engine object from an observer that never was one. The latter
        // has no handle to check and must remove itself before it dies.
        if (entry.IsObject && !entry.Owner) continue;
        call(*entry.Observer);
    }
}

void LevelContainer::RegisterLevelObserver(ILevelObserver* ob) {
    if (!ob) return;
    const auto same = [ob](const ObserverEntry& e) { return e.Observer == ob; };
    if (std::any_of(_levelObservers.begin(), _levelObservers.end(), same)) return;
    ObserverEntry entry;
    entry.Observer = ob;
    // A cast across from the interface to the engine base; it gives null for a plain observer.
    if (auto* object = dynamic_cast<Engine::Object*>(ob)) {
        entry.Owner = object;
        entry.IsObject = true;
    }
    _levelObservers.push_back(entry);
}

void LevelContainer::RemoveLevelObserver(ILevelObserver* ob) {
    const auto it = std::find_if(_levelObservers.begin(), _levelObservers.end(),
                                 [ob](const ObserverEntry& e) { return e.Observer == ob; });
    // Erasing keeps the order of the others, and an unknown observer changes nothing.
    if (it != _levelObservers.end()) _levelObservers.erase(it);
}

}  // namespace GameLogic
