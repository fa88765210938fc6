#pragma once
// Progress of the normal level mode over the level table. Until every level is passed, each launch
// starts at the highest unlocked level and choosing a level is not stored; afterwards the stored
// current level is used and a chosen level is stored.

#include "game/config/LevelDataConfig.h"
#include "game/flow/LevelControlBase.h"

namespace GameLogic {

class LevelControl_Nor : public LevelControlBase {
public:
    // Reads the level table from ConfigManger.
    LevelControl_Nor(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                     std::string keyStars = {}, std::string keyBest = {});
    // Over a given table (which must outlive the control).
    LevelControl_Nor(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                     const Assets::Config::LevelDataConfig* levelDataConfig, std::string keyStars = {},
                     std::string keyBest = {});

    void Initialize() override;
    void SetCurLevel(uint32_t levelid) override;
    uint32_t MinLvID() const override;
    uint32_t LvCount() const override;
    uint32_t MaxLvID() const override;
    const Assets::Config::LevelData* GetLvData(uint32_t id) const override;

private:
    const Assets::Config::LevelDataConfig* _levelDataConfig = nullptr;
};

}  // namespace GameLogic
