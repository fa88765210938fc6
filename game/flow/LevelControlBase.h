#pragma once
// Level progress of one level mode: the current level, the passed levels and the unlock counter,
// kept in two stored settings. Every id up to the unlock counter is playable; progress only grows.
//
// Stored forms: the current level id as an int under the current-level key; the passed ids as
// "1,2,3," (each id followed by a comma) under the passed-levels key; the stars and best times of
// the wins as "1:3,2:2," and "1:74,2:95," under the two record keys (LevelRecords).

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/LevelData.h"
#include "game/flow/LevelRecords.h"

class LevelManager;

namespace GameLogic {

class LevelControlBase {
public:
    // Without record keys the stars and best times are kept for the session only.
    LevelControlBase(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                     std::string keyStars = {}, std::string keyBest = {});
    virtual ~LevelControlBase() = default;
    LevelControlBase(const LevelControlBase&) = delete;
    LevelControlBase& operator=(const LevelControlBase&) = delete;

    // The current level's table row; nullptr while no row is current.
    const Assets::Config::LevelData* CurLevelData() const { return _curLevelData; }
    // 0 while no row is current.
    uint32_t CurLvID() const { return _curLevelData ? _curLevelData->ID : 0; }

    // LoadCurLv, LoadPassLv, then the records. Entries of the stored passed-levels text that are not ids of
    // the table are dropped with one line (the settings file is copied aside first), and play goes on.
    virtual void Initialize();
    // Makes an unlocked level current and stores it; a locked id changes nothing.
    virtual void SetCurLevel(uint32_t levelid);
    virtual bool IsLevelUnlock(uint32_t levelid) const;
    virtual void UnlockLevel(uint32_t levelid);
    virtual bool IsLastLevel() const;
    // Records a win of the current level (once) and unlocks the level after it.
    virtual void LevelComplete();
    // Keeps the stars and time of a win of the current level where they beat the stored ones, and
    // returns the win's result for the win screen.
    LevelResult RecordResult(int32_t seconds, int32_t bites);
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
    const LevelRecords& Records() const { return _records; }

protected:
    const Assets::Config::LevelData* _curLevelData = nullptr;
    const std::string _key_CurLv;
    const std::string _key_PassLv;
    LevelManager* _levelManager = nullptr;
    std::vector<uint32_t> _passLvs;  // in the order first passed, no duplicates
    uint32_t _curUnlockID = 0;
    LevelRecords _records;

    void LoadRecords();
};

}  // namespace GameLogic
