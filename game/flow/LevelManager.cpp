#include "game/flow/LevelManager.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/GameManager.h"

using GameLogic::MDebug;

void LevelManager::Initialize() {
    LevelCtrl_Nor = std::make_unique<GameLogic::LevelControl_Nor>(
        this, std::string(GameLogic::Const::SettingsKey::CurLv_Nor),
        std::string(GameLogic::Const::SettingsKey::PassLv_Nor));
    LevelCtrl_Nor->Initialize();
}

void LevelManager::SetLevelMode(GameLogic::ELevelMode /*mode*/) { CurLevelCtrl = LevelCtrl_Nor.get(); }

void LevelManager::ChooseLevel(GameLogic::ELevelMode mode, uint32_t lvid) {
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
        _loadOp.reset();
        return false;
    }
    Extend::Event::MessageCenter::SendMessage<float>(Extend::Event::MessageID::UI_LOAD_PROGRESS,
                                                     _loadOp->Progress());
    return true;
}

void LevelManager::OnFrame() {
    // Once per frame, also in the frame in which LoadLevel ran its first step.
    if (_loadOp && _lastLoadStepFrame != Engine::Time::FrameCount()) LoadStep();
}

void LevelManager::SetContainer(GameLogic::LevelContainer* /*container*/) {
    if (_lvLoadComplete) _lvLoadComplete();
}

void LevelManager::StartLevel() {
    AnalyticsManager::LevelStart(CurLevelCtrl ? CurLevelCtrl->CurLvID() : 0);
    OnLevelStart.Invoke();
}

void LevelManager::AddLevelID() {
    if (CurLevelCtrl) CurLevelCtrl->AddLevelID();
}

void LevelManager::LevelComplete() {
    AnalyticsManager::LevelComplete(CurLevelCtrl ? CurLevelCtrl->CurLvID() : 0);
    GameManager::Instance().CompleteGame(CurLevelData());
    if (CurLevelCtrl) CurLevelCtrl->LevelComplete();
    OnLevelComplete.Invoke();
}
