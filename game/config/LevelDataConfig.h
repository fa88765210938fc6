#pragma once
// The level table, with the smallest level id and the number of levels worked out after loading.

#include <cstdint>
#include <limits>
#include <string_view>

#include "game/config/ConfigBase.h"
#include "game/config/LevelData.h"

namespace Assets::Config {

class LevelDataConfig : public ConfigBase<LevelData> {
public:
    static constexpr std::string_view FullName = "Assets.Config.LevelDataConfig";

    uint32_t MinID = std::numeric_limits<uint32_t>::max();
    uint32_t LvCount = 0;

    void DeserializeDataMember() override;
};

}  // namespace Assets::Config
