#pragma once
// The decoded samples behind an AudioClip. Included only by engine/audio's .cpp files, so the
// mixer's types stay out of every public header.

#include <SDL_mixer.h>

#include <cstdint>

namespace Engine {

struct AudioClipData {
    Mix_Chunk* Chunk = nullptr;  // owned; null for a clip read without a device
    int SampleRate = 0;          // the mixer's output format when the clip was decoded
    int Channels = 0;
    int BytesPerSample = 0;
    bool IsFloat = false;

    AudioClipData() = default;
    ~AudioClipData() { Free(); }
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;

    // Mix_FreeChunk halts every channel still playing the chunk before freeing it.
    void Free() {
        if (Chunk) Mix_FreeChunk(Chunk);
        Chunk = nullptr;
    }
    int64_t Frames() const {
        const int frameBytes = Channels * BytesPerSample;
        return Chunk && frameBytes > 0 ? static_cast<int64_t>(Chunk->alen) / frameBytes : 0;
    }
};

}  // namespace Engine
