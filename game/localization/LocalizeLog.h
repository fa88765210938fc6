#pragma once
// Error lines of the localization tool carry the prefix "[LocalizationTool] ".

#include <string_view>

namespace LocalizationTool {

class LocalizeLog {
public:
    LocalizeLog() = delete;
    static void LogError(std::string_view obj);
};

}  // namespace LocalizationTool
