#pragma once
// The run-time text table as stored: one language's texts by id.

#include <cstdint>
#include <string>
#include <vector>

namespace LocalizationTool {

struct TextConfigAssetItem {
    int32_t ID = 0;
    std::string Content;
};

struct TextConfigAsset {
    std::vector<TextConfigAssetItem> textConfigAssetItems;
};

}  // namespace LocalizationTool
