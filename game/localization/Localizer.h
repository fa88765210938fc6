#pragma once
// Per-view localization records on a view template node: for each language, the text or image
// parameters and the rectangle layout of one child. The authoring tool copies and pastes them;
// the running game applies nothing of them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/localization/LocalizeEnums.h"

namespace LocalizationTool {

struct LocalizeInfo {
    EAppLanguage Language = EAppLanguage::English;
    std::string TypeParams;  // text parameters "size,text" or an image path
    std::string RectParams;  // "name,x,y;" entries
};

struct LocalizeItem {
    int32_t ID = 0;
    std::string Path;  // child path of the localized node
    ELocalizeType Type = ELocalizeType::None;
    std::vector<LocalizeInfo> LocalizeDataList;
};

class Localizer : public Engine::Component {
public:
    LocalizeItem localizeItem;
};

}  // namespace LocalizationTool
