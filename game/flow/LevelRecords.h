#pragma once
// What a player earned in each level of one level mode: the most stars and the best time (whole
// seconds) of any win, kept in two stored settings beside the passed levels, in the same style:
// "1:3,2:2," (level id, colon, stars, comma) and "1:74,2:95," (level id, colon, best seconds, comma).
// A result only ever gets better: more stars replace fewer, a shorter time a longer one, and never
// the reverse. Entries that are not results of levels of the table are dropped on load with one line
// (the settings file is copied aside first), and play goes on.
//
// Stars of a win: one for the win, one for a time within the level's par time (none when the level
// has no par time), one for a win with at most one bite.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GameLogic {

// The result of one win, as the win screen shows it.
struct LevelResult {
    uint32_t Level = 0;
    int32_t Seconds = 0;      // from the level's start to its win
    int32_t Bites = 0;        // hurts that took weight (the cool-down's ignored ones not counted)
    int32_t ParTime = 0;      // 0: the level has none
    int32_t Stars = 0;        // earned by this win, 1 to 3
    int32_t BestStars = 0;    // the most stars of any win of the level, this one included
    int32_t BestSeconds = 0;  // the best time of any win, this one included
    bool NewBest = false;     // this win beat an earlier best time
    bool FirstWin = false;    // the level had not been passed before
    bool Ending = false;      // the first win of the last level: the game is finished
    int32_t TotalStars = 0;   // over all levels, after this win
    int32_t MaxTotalStars = 0;
    int32_t TotalSeconds = 0;  // the best times of all levels added up, after this win
};

class LevelRecords {
public:
    static constexpr int32_t MaxStars = 3;
    static constexpr int32_t MaxSeconds = 359999;  // 99:59:59
    static constexpr int32_t AllowedBites = 1;     // the most bites a three-star win may take

    static int32_t StarsFor(int32_t seconds, int32_t bites, int32_t parTime);

    // One id and value per entry, in stored order. Entries that are no "id:value" pair of numbers,
    // whose id `isLevel` refuses or whose value is outside [minValue, maxValue] go to `dropped`
    // (as written, cut to 24 characters); of two entries for one id the better one stays (`higher`:
    // the higher value is the better). Shared with whoever merges two stored files.
    using Entries = std::vector<std::pair<uint32_t, int32_t>>;
    static Entries Parse(std::string_view text, const std::function<bool(uint32_t)>& isLevel,
                         int32_t minValue, int32_t maxValue, bool higher,
                         std::vector<std::string>* dropped = nullptr);
    // "1:3,2:2," in ascending ids.
    static std::string Format(Entries entries);

    LevelRecords(std::string keyStars, std::string keyBest);

    // Reads both settings; `isLevel` says which ids are levels of the table.
    void Load(const std::function<bool(uint32_t)>& isLevel);
    void Save() const;

    // Keeps the better of the stored and the new result of `level` and stores it; fills the
    // result's stars, best stars, best time and whether the time is a new best.
    void Record(LevelResult& result);

    int32_t StarsOf(uint32_t level) const;
    int32_t BestOf(uint32_t level) const;  // 0: never won
    int32_t TotalStars() const;
    int32_t TotalBestSeconds() const;
    const std::string& KeyStars() const { return _keyStars; }
    const std::string& KeyBest() const { return _keyBest; }
    const Entries& Stars() const { return _stars; }
    const Entries& Best() const { return _best; }

private:
    void LoadOne(const std::string& key, Entries& into, const std::function<bool(uint32_t)>& isLevel,
                 int32_t minValue, int32_t maxValue, bool higher);

    std::string _keyStars;
    std::string _keyBest;
    Entries _stars;
    Entries _best;
};

}  // namespace GameLogic
