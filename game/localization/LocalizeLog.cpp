/*
 * Builds the prefixed line in a new string and passes it to MDebug.
 */
#include "game/localization/LocalizeLog.h"

#include <string>

#include "game/core/MDebug.h"

namespace LocalizationTool {

void LocalizeLog::LogError(std::string_view obj) {
    std::string line = "[LocalizationTool] ";
    line += obj;
    GameLogic::MDebug::LogError(line);
}

}  // namespace LocalizationTool
