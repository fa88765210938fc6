/*
 * Reads a whole-number option from the settings and overwrites a stored number that is not among
 * the allowed ones.
 */
#include "game/core/StoredChoice.h"

#include <algorithm>
#include <string>

#include "engine/platform/Settings.h"
#include "game/core/MDebug.h"

namespace GameLogic {

int StoredChoice::Read(std::string_view key, std::initializer_list<int> allowed, int fallback) {
    // A missing key is not an error: the fallback is returned and nothing is written or logged.
    if (!Engine::Settings::HasKey(key)) return fallback;
    const int stored = Engine::Settings::GetInt(key, fallback);
    if (std::find(allowed.begin(), allowed.end(), stored) != allowed.end()) return stored;
    // With 0 and 1 allowed, fallback 1 and 7 stored, 1 replaces the 7, so the next read passes the
    // test above.
    Engine::Settings::SetInt(key, fallback);
    MDebug::LogError(std::string(key) + " holds " + std::to_string(stored) +
                     ", which is not one of its choices; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace GameLogic
