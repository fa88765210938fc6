#include "game/config/SeaData.h"

namespace Assets::Config {

const SeaData* SeaDataConfig::SeaOfLevel(uint32_t levelId) const {
    const SeaData* found = nullptr;
    for (const auto& sea : m_Datas)
        if (sea->FirstLevel <= levelId && (!found || sea->FirstLevel > found->FirstLevel)) found = sea.get();
    return found;
}

}  // namespace Assets::Config
