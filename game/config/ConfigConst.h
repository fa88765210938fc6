#pragma once
// Where tables live. Only ConfigLoadPath is used at run time; the others describe the authoring
// pipeline that turns spreadsheets into generated classes and table resources.

#include <string_view>

namespace Assets::Config {

struct ConfigConst {
    // {0} is the row class name without its namespace: the level table is "Config/LevelData".
    static constexpr std::string_view ConfigLoadPath = "Config/{0}";
    static constexpr std::string_view DestinationPath = "Assets/Resources/Config/";
    static constexpr std::string_view ExcelPath = "Assets/Excel";
    static constexpr std::string_view ConfigScriptPath = "Assets/Scripts/Config/";
    static constexpr std::string_view Namespace = "Assets.Config.{0}";
};

}  // namespace Assets::Config
