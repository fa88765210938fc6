#include "game/flow/LevelControlBase.h"

#include <algorithm>

#include "engine/platform/Settings.h"
#include "game/core/CommonFunction.h"
#include "game/core/MDebug.h"

namespace GameLogic {

LevelControlBase::LevelControlBase(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv)
    : _key_CurLv(std::move(keyCurLv)), _key_PassLv(std::move(keyPassLv)), _levelManager(levelManager) {}

void LevelControlBase::Initialize() {
    LoadCurLv();
    LoadPassLv();
}

void LevelControlBase::SetCurLevel(uint32_t levelid) {
    if (!IsLevelUnlock(levelid)) return;
    const Assets::Config::LevelData* data = GetLvData(levelid);
    if (!data) return;  // not in the table: keep a level that can be loaded
    _curLevelData = data;
    SaveCurLv();
}

bool LevelControlBase::IsLevelUnlock(uint32_t levelid) const { return _curUnlockID >= levelid; }

void LevelControlBase::UnlockLevel(uint32_t levelid) { _curUnlockID = std::max(_curUnlockID, levelid); }

bool LevelControlBase::IsLastLevel() const { return _curLevelData && _curLevelData->ID == MaxLvID(); }

void LevelControlBase::LevelComplete() {
    if (!_curLevelData) return;
    const uint32_t id = _curLevelData->ID;
    if (std::find(_passLvs.begin(), _passLvs.end(), id) == _passLvs.end()) _passLvs.push_back(id);
    SavePassLv();
    UnlockLevel(id + 1);
}

void LevelControlBase::AddLevelID() {
    const uint32_t next = (!_curLevelData || IsLastLevel()) ? MinLvID() : _curLevelData->ID + 1;
    _curLevelData = GetLvData(next);
    SaveCurLv();
}

void LevelControlBase::LoadCurLv() {
    const int stored = Engine::Settings::GetInt(_key_CurLv, static_cast<int>(MinLvID()));
    _curLevelData = stored > 0 ? GetLvData(static_cast<uint32_t>(stored)) : nullptr;
    if (!_curLevelData) {
        // A stored id the table does not know (an edited file, a shorter table) would leave no
        // level to load; start from the first level instead.
        _curLevelData = GetLvData(MinLvID());
        if (_curLevelData)
            MDebug::LogError(_key_CurLv + " holds level " + std::to_string(stored) +
                             ", which is not in the level table; using level " + std::to_string(MinLvID()));
    }
}

void LevelControlBase::SaveCurLv() {
    if (_curLevelData) Engine::Settings::SetInt(_key_CurLv, static_cast<int>(_curLevelData->ID));
}

void LevelControlBase::LoadPassLv() {
    const std::string text = Engine::Settings::GetString(_key_PassLv, "");
    std::vector<uint32_t> stored = CommonFunction::ToUintList(text, ',');
    _passLvs.clear();
    for (uint32_t id : stored) {
        // Saves never write a duplicate; a hand-edited one must not count twice towards "all passed".
        if (std::find(_passLvs.begin(), _passLvs.end(), id) == _passLvs.end()) _passLvs.push_back(id);
        _curUnlockID = std::max(_curUnlockID, id);
    }
    _curUnlockID += 1;
}

void LevelControlBase::SavePassLv() {
    Engine::Settings::SetString(_key_PassLv, CommonFunction::UListToString(_passLvs, ','));
}

}  // namespace GameLogic
