#pragma once
// One row of the level table.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/config/ConfigDataBase.h"
#include "game/config/ConfigFields.h"

namespace Assets::Config {

class LevelData : public ConfigDataBase {
public:
    static constexpr std::string_view FullName = "Assets.Config.LevelData";

    uint32_t ID = 0;               // level id, consecutive from 1
    std::string SceneName;         // the level's scene
    int32_t PlayerInitWeight = 0;  // the player's starting weight
    int32_t ParTime = 0;           // seconds a good win takes (the time star); 0: the level has none

    uint32_t Key() const override { return ID; }

    static const ConfigFields<LevelData>& Fields() {
        static const ConfigFields<LevelData> fields =
            ConfigFields<LevelData>()
                .Field("ID", &LevelData::ID)
                .Field("SceneName", &LevelData::SceneName)
                .Field("PlayerInitWeight", &LevelData::PlayerInitWeight)
                .OptionalField("ParTime", &LevelData::ParTime);
        return fields;
    }
};

}  // namespace Assets::Config
