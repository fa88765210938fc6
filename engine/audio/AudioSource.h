#pragma once
// Plays clips from a scene object. Play() plays the source's clip on the source's own mixer
// channel (looped without a gap when Loop is set); PlayOneShot() plays any clip once on a
// channel of its own, over whatever else the source plays. Volume and Mute apply at once to
// everything the source is playing; a muted source keeps playing silently, so unmuting is
// heard immediately. Disabling or destroying the source stops it.
//
// Loop is read when playback starts: changing it affects the next Play(). Changing the clip
// stops what Play() started. Without a sound device every call does nothing.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(const std::shared_ptr<AudioClip>& clip);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1

    // Starts the clip from its beginning (restarting it when it plays already).
    void Play();
    // Plays `clip` once at Volume() * volumeScale, without touching Play()'s playback.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Stops Play()'s playback and every one-shot of this source.
    void Stop();
    // Play()'s clip is sounding (or muted but running); one-shots do not count.
    bool IsPlaying() const;
    // The volume the mixer applies to Play()'s channel right now (0 while muted or stopped).
    float OutputVolume() const;

    void OnDisabled() override { Stop(); }

private:
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }
    bool OwnsChannel() const;
    void ReleaseChannel();

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1.0f;
    int _channel = -1;
    uint32_t _channelGeneration = 0;  // the device generation _channel belongs to
};

}  // namespace Engine
