#pragma once
// Preloaded effect sounds played on a fixed number of streams.
//
// Load() decodes a sound and returns its sound id (1, 2, ...; 0 means it failed). Play() starts a
// stream of a sound and returns its stream id (positive; 0 when nothing plays). At most
// MaxStreams() streams sound at once. When all are busy, a new sound takes the stream of the
// lowest priority: among several streams of that priority the oldest one is stopped, and a new
// sound whose priority equals the lowest also takes it (the newer sound wins a tie). A new
// sound of lower priority than every playing stream is not played. Higher numbers are higher
// priorities; 0 is the lowest in common use.
//
// Stream and sound ids are never reused within one pool, so an old id cannot stop a newer
// sound. Without a sound device sounds still load (ids stay valid) but Play() returns 0.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;

class SoundPool {
public:
    explicit SoundPool(int maxStreams = 10);
    ~SoundPool();
    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;

    // A clip path as AudioClip takes it ("Sound/eat" or "Sound/eat.mp3"). Decodes at once;
    // 0 with one error line when the file is refused, missing or not a sound.
    int Load(std::string_view path);
    // loop: 0 plays once, n plays n more times, -1 repeats until stopped. rate: 0.5 to 2
    // (clamped), the playback speed; a variant per rate is made on first use and kept.
    // Volumes are 0..1 per side.
    int Play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate);
    int Play(int soundId, float volume = 1.0f, int priority = 1, int loop = 0, float rate = 1.0f) {
        return Play(soundId, volume, volume, priority, loop, rate);
    }
    // Stops a stream; ids of streams that ended or were taken over are ignored.
    void Stop(int streamId);
    bool IsPlaying(int streamId) const;
    // Frees a sound; its streams stop. False when the id names no loaded sound.
    bool Unload(int soundId);
    bool IsLoaded(int soundId) const;
    // Stops everything, frees every sound and gives the streams back. Play plays nothing after it;
    // a Load after it fails an assertion (a release build logs it and loads nothing).
    void Release();

    int MaxStreams() const { return static_cast<int>(_streams.size()); }
    int ActiveStreams() const;

private:
    struct Variant {
        int RateMilli = 1000;
        std::shared_ptr<AudioClip> Clip;
    };
    struct Sound {
        std::vector<Variant> Variants;  // [0] is the sound at its own rate; empty once unloaded
    };
    struct Stream {
        int Channel = -1;
        int StreamId = 0;  // 0: idle
        int SoundId = 0;
        int Priority = 0;
        uint64_t Started = 0;  // order of starting, for the oldest-first tie rule
    };
    bool EnsureChannels();
    bool IsBusy(const Stream& s) const;
    void StopStream(Stream& s);
    const AudioClip* ClipFor(Sound& sound, float rate);

    std::vector<Sound> _sounds;  // index = sound id - 1
    std::vector<Stream> _streams;
    uint32_t _channelGeneration = 0;
    bool _haveChannels = false;
    bool _released = false;
    int _nextStreamId = 1;
    // Ids already reported as unknown: a sound that failed to load is played on every event, and
    // one line says all there is to say.
    std::vector<int> _reportedIds;
    uint64_t _startCounter = 0;
};

}  // namespace Engine
