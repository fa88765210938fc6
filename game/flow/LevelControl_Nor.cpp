#include "game/flow/LevelControl_Nor.h"

#include <algorithm>

#include "game/config/ConfigManger.h"

namespace GameLogic {

LevelControl_Nor::LevelControl_Nor(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                                   std::string keyStars, std::string keyBest)
    : LevelControl_Nor(levelManager, std::move(keyCurLv), std::move(keyPassLv),
                       ConfigManger::Instance().LevelData.get(), std::move(keyStars), std::move(keyBest)) {}

LevelControl_Nor::LevelControl_Nor(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                                   const Assets::Config::LevelDataConfig* levelDataConfig,
                                   std::string keyStars, std::string keyBest)
    : LevelControlBase(levelManager, std::move(keyCurLv), std::move(keyPassLv), std::move(keyStars),
                       std::move(keyBest)),
      _levelDataConfig(levelDataConfig) {}

void LevelControl_Nor::Initialize() {
    LoadCurLv();
    LoadPassLv();
    LoadRecords();
    // Until the game is finished every launch starts at the highest unlocked level.
    // The unlock counter runs one past the last level only if a level is missing from the passes
    // while the last one is in them; the last level is then the highest one that exists.
    if (_passLvs.size() < LvCount()) SetCurLevel(std::min(_curUnlockID, MaxLvID()));
}

void LevelControl_Nor::SetCurLevel(uint32_t levelid) {
    if (!IsLevelUnlock(levelid)) return;
    const Assets::Config::LevelData* data = GetLvData(levelid);
    if (!data) return;  // not in the table: keep a level that can be loaded
    _curLevelData = data;
    if (_passLvs.size() >= LvCount()) SaveCurLv();
}

uint32_t LevelControl_Nor::MinLvID() const { return _levelDataConfig ? _levelDataConfig->MinID : 0; }

uint32_t LevelControl_Nor::LvCount() const { return _levelDataConfig ? _levelDataConfig->LvCount : 0; }

uint32_t LevelControl_Nor::MaxLvID() const { return MinLvID() + LvCount() - 1; }

const Assets::Config::LevelData* LevelControl_Nor::GetLvData(uint32_t id) const {
    return _levelDataConfig ? _levelDataConfig->GetData(id) : nullptr;
}

}  // namespace GameLogic
