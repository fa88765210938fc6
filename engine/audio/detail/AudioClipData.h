#pragma once
// The decoded samples behind an AudioClip. Included only by engine/audio's .cpp files, so the
// mixer's types stay out of every public header.

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Engine {

struct AudioClipData {
    Mix_Chunk* Chunk = nullptr;  // owned; null for a clip read without a device
    int SampleRate = 0;          // the mixer's output format when the clip was decoded
    int Channels = 0;
    int BytesPerSample = 0;
    bool IsFloat = false;
    // The largest sample as a share of full scale, found on first use; below 0 until then.
    mutable float Peak = -1.0f;

    AudioClipData() = default;
    ~AudioClipData() { Free(); }
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;

    // Mix_FreeChunk halts every channel still playing the chunk before freeing it.
    void Free() {
        if (Chunk) Mix_FreeChunk(Chunk);
        Chunk = nullptr;
    }
    float PeakLevel() const {
        if (Peak < 0.0f) Peak = ScanPeak();
        return Peak;
    }
    int64_t Frames() const {
        const int frameBytes = Channels * BytesPerSample;
        return Chunk && frameBytes > 0 ? static_cast<int64_t>(Chunk->alen) / frameBytes : 0;
    }

private:
    float ScanPeak() const {
        if (!Chunk || !Chunk->abuf || BytesPerSample <= 0) return 0.0f;
        const size_t count = Chunk->alen / static_cast<size_t>(BytesPerSample);
        float peak = 0.0f;
        if (IsFloat && BytesPerSample == 4) {
            const auto* f = reinterpret_cast<const float*>(Chunk->abuf);
            for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(f[i]));
        } else if (BytesPerSample == 2) {
            const auto* v = reinterpret_cast<const int16_t*>(Chunk->abuf);
            int m = 0;
            for (size_t i = 0; i < count; ++i) m = std::max(m, std::abs(static_cast<int>(v[i])));
            peak = static_cast<float>(m) / 32768.0f;
        } else {
            peak = 1.0f;  // a format not scanned counts as full scale
        }
        return std::min(peak, 1.0f);
    }
};

}  // namespace Engine
