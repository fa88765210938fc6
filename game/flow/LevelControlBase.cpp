#include "game/flow/LevelControlBase.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "engine/platform/Settings.h"
#include "game/core/CommonFunction.h"
#include "game/core/MDebug.h"

namespace GameLogic {

LevelControlBase::LevelControlBase(LevelManager* levelManager, std::string keyCurLv, std::string keyPassLv,
                                   std::string keyStars, std::string keyBest)
    : _key_CurLv(std::move(keyCurLv)),
      _key_PassLv(std::move(keyPassLv)),
      _levelManager(levelManager),
      _records(std::move(keyStars), std::move(keyBest)) {}

void LevelControlBase::Initialize() {
    LoadCurLv();
    LoadPassLv();
    LoadRecords();
}

void LevelControlBase::LoadRecords() {
    _records.Load([this](uint32_t id) { return GetLvData(id) != nullptr; });
}

LevelResult LevelControlBase::RecordResult(int32_t seconds, int32_t bites) {
    LevelResult result;
    if (!_curLevelData) return result;
    result.Level = _curLevelData->ID;
    result.Seconds = seconds;
    result.Bites = bites;
    result.ParTime = std::max(_curLevelData->ParTime, 0);
    result.FirstWin = std::find(_passLvs.begin(), _passLvs.end(), result.Level) == _passLvs.end();
    result.Ending = result.FirstWin && IsLastLevel();
    _records.Record(result);
    result.TotalStars = _records.TotalStars();
    result.MaxTotalStars = static_cast<int32_t>(LvCount()) * LevelRecords::MaxStars;
    result.TotalSeconds = _records.TotalBestSeconds();
    return result;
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
    _passLvs.clear();
    std::string dropped;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view entry(text.data() + start, end - start);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        start = end + 1;
        if (entry.empty()) continue;  // the comma after the last id, or a doubled one
        // Only ids of the table count: anything else (a hand edit, a torn copy, a table that
        // shrank) would stop the launch or push the unlock counter past every level.
        uint32_t id = 0;
        const auto [last, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        if (ec != std::errc() || last != entry.data() + entry.size() || GetLvData(id) == nullptr) {
            if (!dropped.empty()) dropped += ", ";
            dropped += "'" + std::string(entry.substr(0, 24)) + (entry.size() > 24 ? "...'" : "'");
            continue;
        }
        // Saves never write a duplicate; a hand-edited one must not count twice towards "all passed".
        if (std::find(_passLvs.begin(), _passLvs.end(), id) == _passLvs.end()) _passLvs.push_back(id);
    }
    uint32_t highest = 0;
    for (uint32_t id : _passLvs) highest = std::max(highest, id);
    // Every id in the list is a level of the table, so the counter stays within one past the last.
    _curUnlockID = std::max(_curUnlockID, std::min(highest, MaxLvID()) + 1);
    if (dropped.empty()) return;
    const std::filesystem::path copy = Engine::Settings::KeepCopyAside();
    SavePassLv();
    MDebug::LogError(
        _key_PassLv + " held entries that are not levels of the table (" + dropped + "); dropped them" +
        (copy.empty() ? std::string() : ", the settings as they were are kept in \"" + copy.string() + "\""));
}

void LevelControlBase::SavePassLv() {
    Engine::Settings::SetString(_key_PassLv, CommonFunction::UListToString(_passLvs, ','));
}

}  // namespace GameLogic
