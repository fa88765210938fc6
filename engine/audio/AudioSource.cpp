/*
 * Plays a component's sounds through the shared AudioSystem: one reserved channel for Play, and
 * transient channels tagged with this object's address for one-shots. The reserved channel is
 * taken when Play first needs it and kept after Stop, but it counts only while the device
 * generation still matches, since reopening the device rebuilds the channel table.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

// One-shots are found by this pointer, so they must end before the address can be reused.
AudioSource::~AudioSource() {
    if (AudioSystem* system = AudioSystem::Instance()) system->StopTransients(this);
    ReleaseChannel();
}

// A channel number taken in generation 1 means nothing once Open has raised the counter to 2.
bool AudioSource::OwnsChannel() const {
    const AudioSystem* system = AudioSystem::Instance();
    return _channel >= 0 && system && system->IsOpen() && system->DeviceGeneration() == _channelGeneration;
}

void AudioSource::ReleaseChannel() {
    if (OwnsChannel()) AudioSystem::Instance()->ReleaseChannel(_channel);
    _channel = -1;
}

void AudioSource::SetClip(const std::shared_ptr<AudioClip>& clip) {
    if (clip == _clip) return;
    if (OwnsChannel()) AudioSystem::Instance()->StopChannel(_channel);
    _clip = clip;
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    AudioSystem* system = AudioSystem::Instance();
    if (!system) return;
    if (OwnsChannel()) system->SetChannelVolume(_channel, EffectiveVolume());
    system->SetTransientVolume(this, EffectiveVolume());
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // Reapplying the unchanged mute state pushes the new volume to the channel and to running
    // one-shots.
    SetMute(_mute);
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Instance();
    if (!system || !system->IsOpen() || !_clip || !_clip->HasData()) return;
    if (!OwnsChannel()) {
        _channel = system->AcquireChannel();
        _channelGeneration = system->DeviceGeneration();
        if (_channel < 0) return;
    }
    system->PlayOn(_channel, *_clip, _loop ? -1 : 0, EffectiveVolume());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    AudioSystem* system = AudioSystem::Instance();
    if (!system || !clip) return;
    // Base volume and scale travel separately so that later volume changes can be rescaled: 0.5
    // with scale 0.4 asks for 0.2, and raising Volume to 1 makes it 0.4.
    system->PlayTransient(*clip, EffectiveVolume(), std::max(0.0f, volumeScale), this);
}

void AudioSource::Stop() {
    AudioSystem* system = AudioSystem::Instance();
    if (!system) return;
    if (OwnsChannel()) system->StopChannel(_channel);
    system->StopTransients(this);
}

bool AudioSource::IsPlaying() const {
    return OwnsChannel() && AudioSystem::Instance()->IsChannelPlaying(_channel);
}

float AudioSource::OutputVolume() const {
    return IsPlaying() ? AudioSystem::Instance()->ChannelVolume(_channel) : 0.0f;
}

}  // namespace Engine
