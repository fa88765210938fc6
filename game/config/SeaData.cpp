/*
 * Turns a sea's "#rrggbb" text into a colour and finds a level's sea by scanning the rows.
 */
#include "game/config/SeaData.h"

namespace Assets::Config {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool SeaData::ColorValue(Engine::Color& out) const {
    if (Color.size() != 7 || Color[0] != '#') return false;
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        const int hi = HexDigit(Color[1 + 2 * i]), lo = HexDigit(Color[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        rgb[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Engine::Color(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
}

const SeaData* SeaDataConfig::SeaOfLevel(uint32_t levelId) const {
    const SeaData* found = nullptr;
    // Rows may stand in any order: with first levels 11, 1 and 6, level 8 skips 11, takes 1, then
    // 6. On equal first levels the earlier row stays.
    for (const auto& sea : m_Datas)
        if (sea->FirstLevel <= levelId && (!found || sea->FirstLevel > found->FirstLevel)) found = sea.get();
    return found;
}

}  // namespace Assets::Config
