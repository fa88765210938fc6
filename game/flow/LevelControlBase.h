#pragma once
// Level progress of one level mode: the current level, the passed levels and the unlock counter,
// kept in two stored settings. Every id up to the unlock counter is playable; progress only grows.
//
// Stored forms: the current level id as an int under the current-level key; the passed ids as
// "1,2,3," (each id followed by a comma) under the passed-levels key.

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/LevelData.h"

class LevelManager;

namespace GameLogic {

class LevelControlBase {
public:
    LevelControlBase(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv);
    virtual ~LevelControlBase() = default;
    LevelControlBase(const LevelControlBase&) = delete;
    LevelControlBase& operator=(const LevelControlBase&) = delete;

    // The current level's table row; nullptr while no row is current.
    const Assets::Config::LevelData* CurLevelData() const { return _curLevelData; }
    // 0 while no row is current.
    uint32_t CurLvID() const { return _curLevelData ? _curLevelData->ID : 0; }

    // LoadCurLv, then LoadPassLv. Entries of the stored passed-levels text that are not ids of the
    // table are dropped with one line (the settings file is copied aside first), and play goes on.
    virtual void Initialize();
    // Makes an unlocked level current and stores it; a locked id changes nothing.
    virtual void SetCurLevel(uint32_t levelid);
    virtual bool IsLevelUnlock(uint32_t levelid) const;
    virtual void UnlockLevel(uint32_t levelid);
    virtual bool IsLastLevel() const;
    // Records a win of the current level (once) and unlocks the level after it.
    virtual void LevelComplete();
    // Moves on to the next level, after the last one back to the first, and stores it.
    virtual void AddLevelID();

    virtual uint32_t MinLvID() const = 0;
    virtual uint32_t LvCount() const = 0;
    virtual uint32_t MaxLvID() const = 0;
    // nullptr for an id that is not in the table.
    virtual const Assets::Config::LevelData* GetLvData(uint32_t id) const = 0;

    virtual void LoadCurLv();
    virtual void SaveCurLv();
    virtual void LoadPassLv();
    virtual void SavePassLv();

    const std::vector<uint32_t>& PassLvs() const { return _passLvs; }
    uint32_t CurUnlockID() const { return _curUnlockID; }

protected:
    const Assets::Config::LevelData* _curLevelData = nullptr;
    const std::string _key_CurLv;
    const std::string _key_PassLv;
    LevelManager* _levelManager = nullptr;
    std::vector<uint32_t> _passLvs;  // in the order first passed, no duplicates
    uint32_t _curUnlockID = 0;
};

}  // namespace GameLogic
