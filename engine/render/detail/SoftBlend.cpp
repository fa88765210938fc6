/*
 * Blends one four-byte-per-pixel image over another in memory, row by row: four pixels at a time
 * where SSE2 is available, and singly for the rest. Both ways compute the same result, so a
 * pixel's column does not affect its colour.
 */
#include "engine/render/detail/SoftBlend.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::SoftBlend {

namespace {

uint32_t Load(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// Shifting by 8 divides by 256, not 255, so the formula would lose a step at both ends: 255 * 255
// >> 8 is 254. Clear pixels are therefore skipped and opaque ones copied. In between, 200 at
// opacity 128 over 100 gives 100 + 49 = 149.
void OverPixel(const uint8_t* s, uint8_t* d) {
    const unsigned a = s[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    const unsigned inv = 255 - a;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(((s[c] * a) >> 8) + ((d[c] * inv) >> 8));
    d[3] = static_cast<uint8_t>(((a * 255) >> 8) + ((d[3] * inv) >> 8));
}

#if defined(__SSE2__)
// Four pixels: the formula on all of them, then the clear ones left and the opaque ones copied.
void OverFour(const uint8_t* src, uint8_t* dst) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);  // one per pixel, in its lane's low word
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    // [a, a, a, 255] for each pixel as words: its colour factors, the alpha channel's at full.
    const __m128i both = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    // OR with 255 turns any opacity into 255 in words 3 and 7, the alpha channels. The XOR with
    // `full` below gives 255 - a.
    const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i aLo = _mm_unpacklo_epi32(both, both);
    const __m128i aHi = _mm_unpackhi_epi32(both, both);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero);
    const __m128i sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero);
    const __m128i dHi = _mm_unpackhi_epi8(d, zero);
    // No word overflows: 255 * 255 = 65025 fits 16 bits, and the two shifted products add up to
    // 254 at most, so the packing clamps nothing.
    const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, _mm_or_si128(aLo, alphaLane)), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_xor_si128(aLo, full)), 8));
    const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, _mm_or_si128(aHi, alphaLane)), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_xor_si128(aHi, full)), 8));
    __m128i out = _mm_packus_epi16(lo, hi);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xFF));
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

}  // namespace

void Over(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        std::ptrdiff_t x = 0;
#if defined(__SSE2__)
        // A width of 10 takes two steps of four and leaves pixels 8 and 9 to the loop below.
        for (; x + 4 <= w; x += 4) OverFour(s + x * 4, d + x * 4);
#endif
        for (; x < w; ++x)
            if (Load(s + x * 4) >> 24 != 0) OverPixel(s + x * 4, d + x * 4);
    }
}

}  // namespace Engine::SoftBlend
