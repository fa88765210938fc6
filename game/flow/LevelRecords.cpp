/*
 * Keeps two small tables, stars and best seconds per level id, and turns them into settings text
 * and back. Load fills both tables through LoadOne and Parse, which check each entry against the
 * level table and a value range. Record scores a win, merges it into the tables and hands them to
 * Save, which writes them through Format. Load has to run before the first Record, since Save
 * replaces the whole stored text with what the tables hold.
 */
#include "game/flow/LevelRecords.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/platform/Settings.h"
#include "game/core/MDebug.h"

namespace GameLogic {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // Spaces around the number are allowed, but the rest must be used up entirely: " 12 " gives
    // 12, while "12x", an empty text, a number too big for T or a minus sign with an unsigned T is
    // refused.
    s = Trimmed(s);
    const auto [last, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && last == s.data() + s.size();
}

// The pointer goes into the vector, so it must not be used after an entry is added.
int32_t* Find(LevelRecords::Entries& entries, uint32_t id) {
    for (auto& [level, value] : entries)
        if (level == id) return &value;
    return nullptr;
}

int32_t Lookup(const LevelRecords::Entries& entries, uint32_t id) {
    for (const auto& [level, value] : entries)
        if (level == id) return value;
    return 0;
}

}  // namespace

// With a par time of 74, a win in 74 seconds with one bite earns 3 stars; one in 80 seconds with
// two bites earns 1.
int32_t LevelRecords::StarsFor(int32_t seconds, int32_t bites, int32_t parTime) {
    int32_t stars = 1;
    if (parTime > 0 && seconds <= parTime) ++stars;
    if (bites <= AllowedBites) ++stars;
    return stars;
}

LevelRecords::Entries LevelRecords::Parse(std::string_view text, const std::function<bool(uint32_t)>& isLevel,
                                          int32_t minValue, int32_t maxValue, bool higher,
                                          std::vector<std::string>* dropped) {
    Entries out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = Trimmed(text.substr(start, end - start));
        // When no comma is left, end is the text's size, so start moves past it and the loop ends.
        start = end + 1;
        if (entry.empty()) continue;  // the comma after the last entry, or a doubled one
        const size_t colon = entry.find(':');
        uint32_t id = 0;
        int32_t value = 0;
        if (colon == std::string_view::npos || !ParseNumber(entry.substr(0, colon), id) ||
            !ParseNumber(entry.substr(colon + 1), value) || !isLevel(id) || value < minValue ||
            value > maxValue) {
            if (dropped)
                dropped->push_back(std::string(entry.substr(0, 24)) + (entry.size() > 24 ? "..." : ""));
            continue;
        }
        if (int32_t* seen = Find(out, id)) {
            *seen = higher ? std::max(*seen, value) : std::min(*seen, value);
            continue;
        }
        out.emplace_back(id, value);
    }
    return out;
}

// Takes a copy, so sorting leaves the caller's order alone.
std::string LevelRecords::Format(Entries entries) {
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [id, value] : entries) text += std::to_string(id) + ":" + std::to_string(value) + ",";
    return text;
}

LevelRecords::LevelRecords(std::string keyStars, std::string keyBest)
    : _keyStars(std::move(keyStars)), _keyBest(std::move(keyBest)) {}

void LevelRecords::Load(const std::function<bool(uint32_t)>& isLevel) {
    LoadOne(_keyStars, _stars, isLevel, 1, MaxStars, true);
    LoadOne(_keyBest, _best, isLevel, 0, MaxSeconds, false);
}

void LevelRecords::LoadOne(const std::string& key, Entries& into,
                           const std::function<bool(uint32_t)>& isLevel, int32_t minValue, int32_t maxValue,
                           bool higher) {
    into.clear();
    // An empty key means that this value is not stored; the table then starts out empty.
    if (key.empty()) return;
    const std::string text = Engine::Settings::GetString(key, "");
    std::vector<std::string> dropped;
    into = Parse(text, isLevel, minValue, maxValue, higher, &dropped);
    if (dropped.empty()) return;
    std::string listed;
    for (const std::string& d : dropped) listed += (listed.empty() ? "'" : ", '") + d + "'";
    // The copy has to be made before SetString replaces the entries it is meant to preserve.
    const std::filesystem::path copy = Engine::Settings::KeepCopyAside();
    Engine::Settings::SetString(key, Format(into));
    MDebug::LogError(
        key + " held entries that are not results of levels of the table (" + listed + "); dropped them" +
        (copy.empty() ? std::string() : ", the settings as they were are kept in \"" + copy.string() + "\""));
}

void LevelRecords::Save() const {
    if (!_keyStars.empty()) Engine::Settings::SetString(_keyStars, Format(_stars));
    if (!_keyBest.empty()) Engine::Settings::SetString(_keyBest, Format(_best));
}

void LevelRecords::Record(LevelResult& result) {
    // Load refuses seconds outside this range, so an unclamped time would be dropped at the next
    // start.
    result.Seconds = std::clamp(result.Seconds, 0, MaxSeconds);
    result.Stars = StarsFor(result.Seconds, result.Bites, result.ParTime);
    if (int32_t* stars = Find(_stars, result.Level))
        *stars = std::max(*stars, result.Stars);
    else
        _stars.emplace_back(result.Level, result.Stars);
    if (int32_t* best = Find(_best, result.Level)) {
        // Compared before the minimum is stored; an equal time is no new best, and a first win
        // leaves NewBest as it came in.
        result.NewBest = result.Seconds < *best;
        *best = std::min(*best, result.Seconds);
    } else {
        _best.emplace_back(result.Level, result.Seconds);
    }
    result.BestStars = StarsOf(result.Level);
    result.BestSeconds = BestOf(result.Level);
    Save();
}

int32_t LevelRecords::StarsOf(uint32_t level) const { return Lookup(_stars, level); }

int32_t LevelRecords::BestOf(uint32_t level) const { return Lookup(_best, level); }

int32_t LevelRecords::TotalStars() const {
    int32_t total = 0;
    for (const auto& [id, stars] : _stars) total += stars;
    return total;
}

int32_t LevelRecords::TotalBestSeconds() const {
    int32_t total = 0;
    for (const auto& [id, seconds] : _best) total += seconds;
    return total;
}

}  // namespace GameLogic
