#pragma once
// The seas the levels are grouped in (Config/SeaData.json): each sea a run of consecutive levels
// with its own name, music bed and colour. A sea starts at its FirstLevel and runs to the level
// before the next sea's first; the table is optional, and without it no level has a sea (the
// start-up music plays throughout and the title card shows the level alone).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/config/ConfigBase.h"
#include "game/config/ConfigDataBase.h"
#include "game/config/ConfigFields.h"

namespace Assets::Config {

class SeaData : public ConfigDataBase {
public:
    static constexpr std::string_view FullName = "Assets.Config.SeaData";

    uint32_t ID = 0;          // the sea's number, from 1
    uint32_t FirstLevel = 0;  // the id of its first level
    int32_t NameTextID = 0;   // its name in the text table, shown on the level's title card
    std::string Music;        // the music bed while its levels play: "Sound/<Music>.mp3"
    std::string Color;        // its colour, "#rrggbb", for the views that show the sea

    uint32_t Key() const override { return ID; }
    // Color as a colour value, opaque; false (and `out` left as it is) when it is not "#rrggbb".
    bool ColorValue(Engine::Color& out) const;

    static const ConfigFields<SeaData>& Fields() {
        static const ConfigFields<SeaData> fields = ConfigFields<SeaData>()
                                                        .Field("ID", &SeaData::ID)
                                                        .Field("FirstLevel", &SeaData::FirstLevel)
                                                        .Field("NameTextID", &SeaData::NameTextID)
                                                        .Field("Music", &SeaData::Music)
                                                        .Field("Color", &SeaData::Color);
        return fields;
    }
};

class SeaDataConfig : public ConfigBase<SeaData> {
public:
    static constexpr std::string_view FullName = "Assets.Config.SeaDataConfig";

    // The sea level `levelId` belongs to: of the seas whose first level is at or below it, the one
    // that starts last. nullptr for a level before every sea.
    const SeaData* SeaOfLevel(uint32_t levelId) const;
};

}  // namespace Assets::Config
