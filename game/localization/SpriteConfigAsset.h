#pragma once
// The run-time sprite table as stored: one language's sprites by id, each a sprite resource path.

#include <cstdint>
#include <string>
#include <vector>

namespace LocalizationTool {

struct SpriteConfigAssetItem {
    int32_t ID = 0;
    std::string Content;  // sprite resource path
};

struct SpriteConfigAsset {
    std::vector<SpriteConfigAssetItem> spriteConfigAssetItems;
};

}  // namespace LocalizationTool
