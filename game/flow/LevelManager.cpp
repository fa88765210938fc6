#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/AnalyticsManager.h"
#include "game/input/InputControl.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/spawn/UnitSpawnerBase.h"
#include "game/units/DistanceActiveManager.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerLayer.h"

using GameLogic::MDebug;

namespace {

template <class T>
T* FindOnObject(const char* path) {
    // A missing object and a missing component both end as null with one log line, and startup
    // goes on without the part.
    Engine::SceneObject* object = Engine::SceneObject::Find(path);
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (!found) {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Find<T>();
        MDebug::LogError(std::string("LevelManager: no ") +
                         (type ? type->FullName : std::string("component")) + " on " + path);
    }
    return found;
}

}  // namespace

void LevelManager::Initialize() {
    GameCamera = FindOnObject<GameLogic::CameraControl>("/GameCamera");
    Player = FindOnObject<GameLogic::Units::Player>("/Player");
    if (DistanceActiveManager* dam = DistanceActiveManager::Instance()) dam->Initialize();
    LevelCtrl_Nor = std::make_unique<GameLogic::LevelControl_Nor>(
        this, std::string(GameLogic::Const::SettingsKey::CurLv_Nor),
        std::string(GameLogic::Const::SettingsKey::PassLv_Nor),
        std::string(GameLogic::Const::SettingsKey::LvStars_Nor),
        std::string(GameLogic::Const::SettingsKey::LvBest_Nor));
    LevelCtrl_Nor->Initialize();
    Assets::Config::LevelData sea;
    sea.ID = 1;
    sea.SceneName = std::string(EndlessSceneName);
    sea.PlayerInitWeight = 1;
    LevelCtrl_Endless = std::make_unique<GameLogic::LevelControl_Endless>(
        this, std::string(GameLogic::Const::SettingsKey::EndlessBest), std::move(sea));
    LevelCtrl_Endless->Initialize();
    _runOver =
        LevelCtrl_Endless->OnRunOver.Join(Extend::Event::MakeCallback<&LevelManager::EndlessOver>(this));
}

void LevelManager::SetLevelMode(GameLogic::ELevelMode mode) {
    const bool endless = mode == GameLogic::ELevelMode::Endless && LevelCtrl_Endless && IsEndlessOpen();
    CurLevelCtrl =
        endless ? static_cast<GameLogic::LevelControlBase*>(LevelCtrl_Endless.get()) : LevelCtrl_Nor.get();
}

GameLogic::ELevelMode LevelManager::LevelMode() const {
    return CurLevelCtrl && CurLevelCtrl == LevelCtrl_Endless.get() ? GameLogic::ELevelMode::Endless
                                                                   : GameLogic::ELevelMode::Normal;
}

bool LevelManager::IsEndlessOpen() const {
    if (!LevelCtrl_Nor) return false;
    const auto& passed = LevelCtrl_Nor->PassLvs();
    return std::find(passed.begin(), passed.end(), GameLogic::LevelControl_Endless::OpenedByLevel) !=
           passed.end();
}

void LevelManager::ChooseLevel(GameLogic::ELevelMode mode, uint32_t lvid) {
    // Goes to the normal control directly, so a level can be chosen before SetLevelMode has run.
    if (mode == GameLogic::ELevelMode::Normal && LevelCtrl_Nor) LevelCtrl_Nor->SetCurLevel(lvid);
}

void LevelManager::LoadLevel(const Extend::Event::Callback<>& loadComplete) {
    _lvLoadComplete = loadComplete;
    const Assets::Config::LevelData* data = CurLevelData();
    if (!data) {
        MDebug::LogError("LevelManager: no current level to load");
        return;
    }
    ++_loadsRequested;
    // The music follows the sea: its bed starts while the level loads (the same bed plays on).
    // Only a sound manager set up with its music source plays; none is made for it here.
    if (const Assets::Config::SeaData* sea = ConfigManger::Instance().SeaOfLevel(data->ID))
        if (auto* sound = Engine::SceneObject::FindObjectOfType<SoundManager>();
            sound && sound->MusicSource())
            sound->PlayMusic(sea->Music);
    _loadOp = Engine::SceneManager::LoadSceneAsync(data->SceneName);
    LoadStep();
}

bool LevelManager::LoadStep() {
    _lastLoadStepFrame = Engine::Time::FrameCount();
    if (_loadOp->IsDone()) {
        if (_loadOp->Failed()) {
            MDebug::LogError("LevelManager: level scene " + _loadOp->SceneName() + " did not load");
            --_loadsRequested;  // no container will start for it
        }
        // Dropping the operation ends the polling and turns IsLoading false, whether or not a
        // container has reported yet.
        _loadOp.reset();
        return false;
    }
    // The step that finds the load done sends no progress, so listeners cannot count on a final
    // value of 1.
    Extend::Event::MessageCenter::SendMessage<float>(Extend::Event::MessageID::UI_LOAD_PROGRESS,
                                                     _loadOp->Progress());
    return true;
}

void LevelManager::OnFrame() {
    // Once per frame, also in the frame in which LoadLevel ran its first step.
    if (_loadOp && _lastLoadStepFrame != Engine::Time::FrameCount()) LoadStep();
}

void LevelManager::SetContainer(GameLogic::LevelContainer* container) {
    if (!container) return;
    LevelContainer = container;
    ++_containersStarted;
    // A container whose load was overtaken by a newer one is about to be replaced: leave it alone
    // so that play does not start on it.
    if (_containersStarted < _loadsRequested) return;
    _containersStarted = _loadsRequested;
    container->Init(GameCamera.Get(), Player.Get());
    JoinEndless(false);
    GameLogic::LevelGoal* goal = container->LevelGoalCtrl.Get();
    if (goal && IsEndless()) {
        goal->OnGoalComplete = Extend::Event::MakeCallback<&LevelManager::EndlessGoalReached>(this);
        std::vector<GameLogic::UnitSpawnerBase*> spawners;
        Engine::SceneObject::FindObjectsOfType(spawners);
        GameLogic::Units::Player* player = Player.Get();
        if (GameLogic::GameLayerControl* layers = container->GameLayerCtrl.Get())
            LevelCtrl_Endless->BeginRun(*layers, *goal, spawners, player ? player->CurWeight : 0);
    } else if (goal) {
        goal->OnGoalComplete = Extend::Event::MakeCallback<&LevelManager::LevelComplete>(this);
    }
    if (_lvLoadComplete) _lvLoadComplete();
}

void LevelManager::StartLevel() {
    GameLogic::LevelContainer* container = LevelContainer.Get();
    if (!container || !container->IsInited()) {
        MDebug::LogError("LevelManager: StartLevel without a level set up");
        return;
    }
    AnalyticsManager::LevelStart(CurLevelCtrl ? CurLevelCtrl->CurLvID() : 0);
    _heldSeconds = 0.0f;
    if (_heldSince >= 0.0f) _heldSince = Engine::Time::GameTime();
    container->StartLevel();
    if (IsEndless()) JoinEndless(true);
    OnLevelStart.Invoke();
    ReserveLayerListeners(*container);
    if (InputControl* input = InputControl::Instance()) input->SetEnable(true);
    // What changed since the win (the next level chosen, what the level start stored) goes to disk
    // now rather than half a second into play, where writing the file would cost heap calls and a
    // hitch in the middle of the swim.
    Engine::Settings::Save();
}

void LevelManager::ReserveLayerListeners(GameLogic::LevelContainer& container) {
    GameLogic::GameLayerControl* layers = container.GameLayerCtrl.Get();
    if (!layers) return;
    // Every creature a spawner sends in play joins the layer-change event. Its room is made now, so
    // that a crowd larger than any before in the level is no heap call in the middle of the swim.
    std::vector<GameLogic::UnitSpawnerBase*> spawners;
    Engine::SceneObject::FindObjectsOfType(spawners);
    size_t toCome = 0;
    for (const GameLogic::UnitSpawnerBase* s : spawners)
        toCome += static_cast<size_t>(std::max(s->MaxUnitCount, 0));
    // While a layer change is delivered, the creatures it retires keep their places until it ends,
    // and those sent meanwhile join after them: room for both.
    layers->OnGameLayerChange.Reserve(2 * (layers->OnGameLayerChange.Count() + toCome));
}

void LevelManager::AddLevelID() {
    if (CurLevelCtrl) CurLevelCtrl->AddLevelID();
}

void LevelManager::LeaveLevel() {
    if (InputControl* input = InputControl::Instance()) input->SetInputState(false);
    OnLevelComplete.Invoke();
    if (GameLogic::LevelContainer* container = LevelContainer.Get()) container->UnInit();
}

void LevelManager::LevelComplete() {
    AnalyticsManager::LevelComplete(CurLevelCtrl ? CurLevelCtrl->CurLvID() : 0);
    const GameLogic::Units::Player* player = Player.Get();
    _lastResult = CurLevelCtrl ? CurLevelCtrl->RecordResult(PlayedSeconds(), player ? player->Bites() : 0)
                               : GameLogic::LevelResult{};
    // Steering stops as if the finger were lifted.
    if (InputControl* input = InputControl::Instance()) input->SetInputState(false);
    OnLevelWin.Invoke(CurLevelData());
    if (CurLevelCtrl) CurLevelCtrl->LevelComplete();
    // A won level is on disk at once, not only after the next change settles or at quit.
    Engine::Settings::Save();
    OnLevelComplete.Invoke();
    if (GameLogic::LevelContainer* container = LevelContainer.Get()) container->UnInit();
}

void LevelManager::HoldLevelClock(bool held) {
    const float now = Engine::Time::GameTime();
    if (held && _heldSince < 0.0f) {
        _heldSince = now;
    } else if (!held && _heldSince >= 0.0f) {
        _heldSeconds += now - _heldSince;
        _heldSince = -1.0f;
    }
}

int32_t LevelManager::PlayedSeconds() const {
    const float now = Engine::Time::GameTime();
    const float held = _heldSeconds + (_heldSince >= 0.0f ? now - _heldSince : 0.0f);
    return static_cast<int32_t>(std::floor(std::max(now - AnalyticsManager::lvTimer - held, 0.0f)));
}

void LevelManager::JoinEndless(bool join) {
    if (!join) {
        _endlessWeight.Reset();
        return;
    }
    GameLogic::Units::Player* player = Player.Get();
    if (_endlessWeight || !player) return;
    _endlessWeight =
        player->OnWeightChange.Join(Extend::Event::MakeCallback<&LevelManager::EndlessWeight>(this));
    _endlessHurtSeen = player->LastHurtTime();
}

void LevelManager::EndlessGoalReached() {
    if (LevelCtrl_Endless) LevelCtrl_Endless->OnGoalReached();
}

void LevelManager::EndlessWeight(int32_t weight) {
    GameLogic::Units::Player* player = Player.Get();
    if (!player || !LevelCtrl_Endless) return;
    // A bite is the only change that stamps the player's hurt time.
    const bool bitten = player->LastHurtTime() != _endlessHurtSeen;
    _endlessHurtSeen = player->LastHurtTime();
    LevelCtrl_Endless->OnPlayerWeight(weight, bitten, player->HurtFloor());
}

void LevelManager::EndlessOver() {
    JoinEndless(false);
    if (InputControl* input = InputControl::Instance()) input->SetInputState(false);
    if (LevelCtrl_Endless) LevelCtrl_Endless->EndRun();
    OnLevelWin.Invoke(CurLevelData());
    Engine::Settings::Save();
    OnLevelComplete.Invoke();
    if (GameLogic::LevelContainer* container = LevelContainer.Get()) container->UnInit();
}
