/*
 * Plays preloaded clips on a fixed set of mixer channels, one per stream. Play() makes sure the
 * channels are held, picks an idle stream or takes one over, fetches the clip for the asked rate
 * and starts it. Channel numbers count only for the device generation they were acquired under, so
 * EnsureChannels() must succeed before a stream is used. Nothing reports that a sound has ended:
 * IsBusy() asks the channel when the answer is needed. Release() is final.
 */
#include "engine/audio/SoundPool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace Engine {

// At least one stream exists even for 0 or a negative count, because Play() takes _streams.front()
// when it looks for a stream to replace.
SoundPool::SoundPool(int maxStreams) : _streams(static_cast<size_t>(std::max(1, maxStreams))) {}

SoundPool::~SoundPool() { Release(); }

int SoundPool::Load(std::string_view path) {
    GOBBLE_ASSERT(!_released, "SoundPool::Load after Release");
    if (_released) {
        Log::Error("SoundPool: cannot load '" + std::string(path) + "': the pool was released");
        return 0;
    }
    std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
    if (!clip) return 0;  // AudioClip logged why
    Sound sound;
    sound.Variants.push_back(Variant{1000, std::move(clip)});
    _sounds.push_back(std::move(sound));
    // The size after the push is the id, so the first sound gets 1. A failed load returned earlier
    // and uses up no id.
    return static_cast<int>(_sounds.size());
}

bool SoundPool::IsLoaded(int soundId) const {
    return soundId >= 1 && static_cast<size_t>(soundId) <= _sounds.size() &&
           !_sounds[static_cast<size_t>(soundId - 1)].Variants.empty();
}

bool SoundPool::EnsureChannels() {
    AudioSystem* system = AudioSystem::Instance();
    if (!system || !system->IsOpen()) return false;
    if (_haveChannels && _channelGeneration == system->DeviceGeneration()) return true;
    // First play, or the device was reopened: the old channel numbers mean nothing now.
    _haveChannels = false;
    // The old numbers are dropped without being released, as they belong to no channel of the
    // present device. The stream ids go with them, so streams from before a reopen count as ended.
    for (Stream& s : _streams) s = Stream{};
    for (Stream& s : _streams) {
        s.Channel = system->AcquireChannel();
        if (s.Channel < 0) {
            for (Stream& t : _streams) system->ReleaseChannel(t.Channel), t = Stream{};
            return false;
        }
    }
    _channelGeneration = system->DeviceGeneration();
    _haveChannels = true;
    return true;
}

// A stream keeps its StreamId after its sound runs out, so the id alone proves nothing; the
// channel must still be playing under the same device generation.
bool SoundPool::IsBusy(const Stream& s) const {
    const AudioSystem* system = AudioSystem::Instance();
    return s.StreamId != 0 && _haveChannels && system && system->DeviceGeneration() == _channelGeneration &&
           system->IsChannelPlaying(s.Channel);
}

void SoundPool::StopStream(Stream& s) {
    if (AudioSystem* system = AudioSystem::Instance(); system && _haveChannels)
        system->StopChannel(s.Channel);
    s.StreamId = 0;
    s.SoundId = 0;
}

const AudioClip* SoundPool::ClipFor(Sound& sound, float rate) {
    // Rates are compared as whole thousandths, so nearly equal floats share one variant: 1.2504
    // becomes 1250, and 0.3 is clamped to 500. A rate of 1.0 gives 1000 and finds the variant
    // Load() stored.
    const int milli = static_cast<int>(std::lround(std::clamp(rate, 0.5f, 2.0f) * 1000.0f));
    for (const Variant& v : sound.Variants)
        if (v.RateMilli == milli) return v.Clip.get();
    std::shared_ptr<AudioClip> made =
        sound.Variants.front().Clip->Resampled(static_cast<float>(milli) / 1000.0f);
    if (!made) return nullptr;
    sound.Variants.push_back(Variant{milli, std::move(made)});
    return sound.Variants.back().Clip.get();
}

int SoundPool::Play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) {
    // Tested before the id, since Release() empties _sounds and each later Play() would otherwise
    // look like an unknown sound.
    if (_released) return 0;
    if (!IsLoaded(soundId)) {
        if (std::find(_reportedIds.begin(), _reportedIds.end(), soundId) == _reportedIds.end()) {
            _reportedIds.push_back(soundId);
            Log::Error("SoundPool: no sound with id " + std::to_string(soundId));
        }
        return 0;
    }
    if (!EnsureChannels()) return 0;  // no device: silent

    Stream* slot = nullptr;
    for (Stream& s : _streams)
        if (!IsBusy(s)) {
            slot = &s;
            break;
        }
    if (!slot) {
        // All busy: the lowest priority gives way, the oldest of equals first.
        Stream* victim = &_streams.front();
        // With priorities 2, 1, 1 started as 5, 9, 7 the third stream is chosen. A new sound of
        // priority 1 replaces it; one of priority 0 is turned away below.
        for (Stream& s : _streams)
            if (s.Priority < victim->Priority ||
                (s.Priority == victim->Priority && s.Started < victim->Started))
                victim = &s;
        if (priority < victim->Priority) return 0;
        slot = victim;
    }
    StopStream(*slot);

    const AudioClip* clip = ClipFor(_sounds[static_cast<size_t>(soundId - 1)], rate);
    if (!clip) return 0;
    AudioSystem* system = AudioSystem::Instance();
    const float left = std::clamp(leftVolume, 0.0f, 1.0f);
    const float right = std::clamp(rightVolume, 0.0f, 1.0f);
    // Volumes 0.5 and 0.25 give a channel volume of 0.5 with panning 1.0 and 0.5. When both are 0
    // the division is skipped, as it would be 0 / 0.
    const float loudest = std::max(left, right);
    // The louder side sets the channel volume; panning scales the other side down from it.
    if (loudest > 0.0f)
        system->SetChannelPanning(slot->Channel, left / loudest, right / loudest);
    else
        system->SetChannelPanning(slot->Channel, 1.0f, 1.0f);
    if (!system->PlayOn(slot->Channel, *clip, loop, loudest)) return 0;

    slot->StreamId = _nextStreamId;
    // Wraps to 1 rather than overflowing, which keeps ids positive and leaves 0 to mean that
    // nothing plays.
    _nextStreamId = _nextStreamId == INT_MAX ? 1 : _nextStreamId + 1;
    slot->SoundId = soundId;
    slot->Priority = priority;
    slot->Started = ++_startCounter;
    return slot->StreamId;
}

void SoundPool::Stop(int streamId) {
    // Idle streams hold id 0, so a 0 returned by a failed Play() would match them without this
    // test.
    if (streamId <= 0) return;
    for (Stream& s : _streams)
        if (s.StreamId == streamId) StopStream(s);
}

bool SoundPool::IsPlaying(int streamId) const {
    if (streamId <= 0) return false;
    for (const Stream& s : _streams)
        if (s.StreamId == streamId) return IsBusy(s);
    return false;
}

int SoundPool::ActiveStreams() const {
    return static_cast<int>(
        std::count_if(_streams.begin(), _streams.end(), [&](const Stream& s) { return IsBusy(s); }));
}

bool SoundPool::Unload(int soundId) {
    if (!IsLoaded(soundId)) return false;
    for (Stream& s : _streams)
        if (s.SoundId == soundId) StopStream(s);
    // The emptied entry stays in _sounds: erasing it would shift the index of later sounds and
    // make their ids name the wrong one.
    _sounds[static_cast<size_t>(soundId - 1)].Variants.clear();
    return true;
}

void SoundPool::Release() {
    if (_released) return;
    AudioSystem* system = AudioSystem::Instance();
    // Channels are given back only to the device generation that handed them out; after a reopen
    // the same numbers may belong to someone else.
    const bool ours = _haveChannels && system && system->DeviceGeneration() == _channelGeneration;
    for (Stream& s : _streams) {
        if (ours) system->ReleaseChannel(s.Channel);
        s = Stream{};
    }
    _haveChannels = false;
    _sounds.clear();
    _released = true;
}

}  // namespace Engine
