// The headless device blends images of per-pixel opacity by itself rather than through the
// backend's blit; it must give exactly the backend's pixels, over any background, for clear and
// opaque pixels, for every row length (the four-pixel steps and the pixels left after them).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/detail/SoftBlend.h"

namespace {

// What the backend's own blit makes of `src` over `dst`, both w x h RGBA.
std::vector<uint8_t> BackendBlend(std::vector<uint8_t> src, std::vector<uint8_t> dst, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s, nullptr, d, nullptr);
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    return dst;
}

TEST(SoftBlendTest, BlendsExactlyAsTheBackendsBlitForEveryOpacityAndRowLength) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int w : {1, 3, 4, 5, 8, 13, 64}) {
        const int h = 7;
        std::vector<uint8_t> src(static_cast<size_t>(w) * h * 4), dst(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = static_cast<uint8_t>(byte(rng));
            dst[i] = static_cast<uint8_t>(byte(rng));
        }
        // Clear and opaque pixels among the rest, single and in runs of four.
        for (size_t p = 0; p < src.size() / 4; ++p) {
            if (p % 5 == 0) src[p * 4 + 3] = 0;
            if (p % 7 == 1) src[p * 4 + 3] = 255;
            if (p / 4 % 6 == 2) src[p * 4 + 3] = 0;
        }
        const std::vector<uint8_t> want = BackendBlend(src, dst, w, h);
        std::vector<uint8_t> got = dst;
        Engine::SoftBlend::Over(src.data(), w * 4, w, h, got.data(), w * 4);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(static_cast<int>(got[i]), static_cast<int>(want[i]))
                << "row length " << w << ", pixel " << i / 4 << ", channel " << i % 4;
    }
}

}  // namespace
