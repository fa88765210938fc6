/*
 * Post-processes the level rows while counting them and tracking the smallest id.
 */
#include "game/config/LevelDataConfig.h"

namespace Assets::Config {

void LevelDataConfig::DeserializeDataMember() {
    for (auto& row : m_Datas) {
        row->DeserializeMember();
        // Adds to the member, so a second run would count the rows twice.
        ++LvCount;
        if (row->ID < MinID) MinID = row->ID;
    }
}

}  // namespace Assets::Config
