#pragma once
// Name tokens of the value setters, as written in the parameter strings.

#include <string_view>

namespace LocalizationTool {

struct SetterHead {
    static constexpr std::string_view Position = "position";
    static constexpr std::string_view SizeDelta = "sizeDelta";
    static constexpr std::string_view Pivot = "pivot";
    static constexpr std::string_view AnchorMin = "anchorMin";
    static constexpr std::string_view AnchorMax = "anchorMax";
    static constexpr std::string_view Text = "text";
    static constexpr std::string_view Image = "image";
};

}  // namespace LocalizationTool
