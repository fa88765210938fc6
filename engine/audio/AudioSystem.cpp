#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/AudioClipData.h"
#include "engine/audio/detail/AudioLoadWorker.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> installed;
    return installed;
}

// The ALSA library prints every step of a failed device search straight to stderr (a dozen lines
// on a machine without a sound card, from the driver's start and again from the open). While the
// sound system starts and opens its device, the library's error handler is a quiet one; the
// failure still reaches the log through SDL's own error text. The library is loaded here only
// where it is installed, and stays loaded for SDL anyway.
class QuietSoundLibrary {
public:
    explicit QuietSoundLibrary(std::string_view driver) {
#if GOBBLE_WEB
        (void)driver;  // the browser's sound goes through the page, not a library of the system
#else
        if (!driver.empty() && driver != "alsa") return;
        _library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (_library == nullptr) return;
        _setHandler = reinterpret_cast<SetHandler>(dlsym(_library, "snd_lib_error_set_handler"));
        if (_setHandler != nullptr) _setHandler(&Quiet);
#endif
    }
    ~QuietSoundLibrary() {
        if (_setHandler != nullptr) _setHandler(nullptr);  // back to the library's default
        if (_library != nullptr) dlclose(_library);
    }
    QuietSoundLibrary(const QuietSoundLibrary&) = delete;
    QuietSoundLibrary& operator=(const QuietSoundLibrary&) = delete;

private:
    // The library's handler type: (file, line, function, error, format, ...).
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                      const char* /*fmt*/, ...) {}

    void* _library = nullptr;
    SetHandler _setHandler = nullptr;
};

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem::AudioSystem() {
    if (!_instance) _instance = this;
}

AudioSystem::~AudioSystem() {
    Shutdown();
    if (_instance == this) _instance = nullptr;
}

AudioSystem& AudioSystem::Install(const AudioDesc& desc) {
    auto& installed = Installed();
    if (!installed) {
        installed = std::make_unique<AudioSystem>();
        installed->_readFiles = desc.ReadFiles;
        if (desc.OpenDevice) installed->Open(desc);
        Application::AddSubsystem(installed.get());
    }
    return *installed;
}

void AudioSystem::Uninstall() {
    auto& installed = Installed();
    if (!installed) return;
    Application::RemoveSubsystem(installed.get());
    installed.reset();
}

bool AudioSystem::Open(const AudioDesc& desc) {
    if (_open) return true;
    // The driver is chosen when SDL's audio starts, so the variable must be set before that.
    const std::string driver = desc.Headless ? std::string("dummy") : desc.Driver;
    if (!driver.empty()) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const QuietSoundLibrary quiet(chosen != nullptr ? chosen : "");

    auto fail = [&](const std::string& why) {
        // No sound card is an ordinary machine, not a fault: the game is fully playable silent.
        Log::Info("Audio: cannot open the sound device (" + why + "); playing without sound");
        if (_mixInit) Mix_Quit();
        if (_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _mixInit = _sdlAudioInit = false;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    _sdlAudioInit = true;
    // MP3 support is required; the other decoders are welcome where present.
    if ((Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG) & MIX_INIT_MP3) == 0) return fail(Mix_GetError());
    _mixInit = true;
    // Samples stay 16-bit: clips are decoded into this format once, and resampled in it.
    if (Mix_OpenAudioDevice(desc.Frequency, AUDIO_S16SYS, desc.OutputChannels, desc.BufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0)
        return fail(Mix_GetError());
    Uint16 format = 0;
    Mix_QuerySpec(&_sampleRate, &format, &_outputChannels);
    const int channels = std::max(1, desc.MixChannels);
    Mix_AllocateChannels(channels);
    PrepareChannels(0, channels);
    _channels.assign(static_cast<size_t>(channels), ChannelSlot{});
    _open = true;
    ++_generation;
    return true;
}

void AudioSystem::BeginFrame() {
    if (_worker) _worker->Deliver();
    if (!_open) return;
    for (size_t i = 0; i < _channels.size(); ++i) {
        ChannelSlot& slot = _channels[i];
        if (slot.Use == EChannelUse::Transient && !Mix_Playing(static_cast<int>(i))) slot = ChannelSlot{};
    }
}

void AudioSystem::Shutdown() {
    // The worker may be decoding with the mixer's format: it stops before the device closes.
    if (_worker) _worker->Stop();
    _worker.reset();
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        _open = false;
    }
    _channels.clear();
    if (_mixInit) Mix_Quit();
    if (_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _mixInit = _sdlAudioInit = false;
}

void AudioSystem::Submit(std::shared_ptr<AudioClipRequest> request, std::string_view path) {
    std::string error;
    auto file = AudioClip::ResolveFile(path, error);
    if (!file) {
        Worker().Fail(std::move(request), std::move(error));
        return;
    }
    if (!_readFiles)
        Worker().Named(std::move(request), std::move(*file));
    else
        Worker().Submit(std::move(request), std::move(*file), _open);
}

int AudioSystem::PendingLoads() const { return _worker ? _worker->Pending() : 0; }

AudioLoadWorker& AudioSystem::Worker() {
    // Started on first use, so a system that never loads anything runs no thread.
    if (!_worker) _worker = std::make_unique<AudioLoadWorker>();
    return *_worker;
}

int AudioSystem::FindFreeChannel() {
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].Use == EChannelUse::Free) return static_cast<int>(i);
    // All taken: grow by half. The mixer keeps the channels that are playing.
    const size_t old = _channels.size();
    const size_t grown = std::max<size_t>(old + 8, old + old / 2);
    if (Mix_AllocateChannels(static_cast<int>(grown)) != static_cast<int>(grown)) return -1;
    PrepareChannels(static_cast<int>(old), static_cast<int>(grown));
    _channels.resize(grown);
    return static_cast<int>(old);
}

void AudioSystem::PrepareChannels(int from, int to) {
    // The mixer makes a channel's panning state the first time its panning is set, and keeps it
    // while the panning stays centred (no effect is registered then). Setting it centred on every
    // channel once here makes that state now, so that starting a sound in play allocates nothing.
    for (int channel = from; channel < to; ++channel) Mix_SetPanning(channel, 255, 255);
}

bool AudioSystem::ValidChannel(int channel) const {
    return _open && channel >= 0 && static_cast<size_t>(channel) < _channels.size();
}

int AudioSystem::AcquireChannel() {
    if (!_open) return -1;
    const int channel = FindFreeChannel();
    if (channel < 0) return -1;
    _channels[static_cast<size_t>(channel)] = ChannelSlot{EChannelUse::Owned, nullptr, 1.0f};
    // A fresh owner starts from a clean channel: no panning or volume left by the last one.
    Mix_UnregisterAllEffects(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (!ValidChannel(channel)) return;
    Mix_HaltChannel(channel);
    _channels[static_cast<size_t>(channel)] = ChannelSlot{};
}

bool AudioSystem::PlayOn(int channel, const AudioClip& clip, int loops, float volume) {
    if (!ValidChannel(channel) || !clip.HasData()) return false;
    return StartOn(channel, clip, loops, volume);
}

bool AudioSystem::StartOn(int channel, const AudioClip& clip, int loops, float volume) {
    ChannelSlot& slot = _channels[static_cast<size_t>(channel)];
    slot.Volume = std::clamp(volume, 0.0f, 1.0f);
    slot.Peak = clip.Data()->PeakLevel();
    slot.Bed = loops != 0;
    slot.Duck = 1.0f;
    // The sound this channel played until now leaves the mix before the new one is fitted in.
    Mix_HaltChannel(channel);
    slot.Duck = MakeRoom(channel, slot.Peak * slot.Volume, slot.Bed);
    Mix_Volume(channel, ToMixVolume(slot.Volume * slot.Duck));
    return Mix_PlayChannel(channel, clip.Data()->Chunk, loops < 0 ? -1 : loops) == channel;
}

float AudioSystem::MakeRoom(int channel, float level, bool bed) {
    float beds = bed ? level : 0.0f;
    float shots = 0.0f;
    const float added = bed ? 0.0f : level;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const ChannelSlot& s = _channels[i];
        if (static_cast<int>(i) == channel || s.Use == EChannelUse::Free || !Mix_Playing(static_cast<int>(i)))
            continue;
        if (s.Bed)
            beds += s.Peak * s.Volume;
        else
            shots += s.Peak * s.Volume * s.Duck;
    }
    if (beds + shots + added <= MixHeadroom || shots + added <= 0.0f) return 1.0f;
    const float factor = std::max(0.0f, MixHeadroom - beds) / (shots + added);
    for (size_t i = 0; i < _channels.size(); ++i) {
        ChannelSlot& s = _channels[i];
        if (static_cast<int>(i) == channel || s.Use == EChannelUse::Free || s.Bed ||
            !Mix_Playing(static_cast<int>(i)))
            continue;
        s.Duck *= factor;
        Mix_Volume(static_cast<int>(i), ToMixVolume(s.Volume * s.Duck));
    }
    return bed ? 1.0f : factor;
}

float AudioSystem::MixPeak() const {
    if (!_open) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const ChannelSlot& s = _channels[i];
        if (s.Use != EChannelUse::Free && Mix_Playing(static_cast<int>(i))) sum += s.Peak * s.Volume * s.Duck;
    }
    return sum;
}

void AudioSystem::StopChannel(int channel) {
    if (ValidChannel(channel)) Mix_HaltChannel(channel);
}

bool AudioSystem::IsChannelPlaying(int channel) const {
    return ValidChannel(channel) && Mix_Playing(channel) != 0;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (!ValidChannel(channel)) return;
    ChannelSlot& slot = _channels[static_cast<size_t>(channel)];
    slot.Volume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, ToMixVolume(slot.Volume * slot.Duck));
}

float AudioSystem::ChannelVolume(int channel) const {
    if (!ValidChannel(channel)) return 0.0f;
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void AudioSystem::SetChannelPanning(int channel, float left, float right) {
    if (!ValidChannel(channel)) return;
    auto level = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    Mix_SetPanning(channel, level(left), level(right));
}

bool AudioSystem::PlayTransient(const AudioClip& clip, float baseVolume, float scale, const void* owner) {
    if (!_open || !clip.HasData()) return false;
    const int channel = FindFreeChannel();
    if (channel < 0) return false;
    Mix_UnregisterAllEffects(channel);
    _channels[static_cast<size_t>(channel)] = ChannelSlot{EChannelUse::Transient, owner, scale};
    if (StartOn(channel, clip, 0, baseVolume * scale)) return true;
    _channels[static_cast<size_t>(channel)] = ChannelSlot{};
    return false;
}

void AudioSystem::SetTransientVolume(const void* owner, float baseVolume) {
    for (size_t i = 0; i < _channels.size(); ++i) {
        const ChannelSlot& slot = _channels[i];
        if (slot.Use == EChannelUse::Transient && slot.Owner == owner)
            SetChannelVolume(static_cast<int>(i), baseVolume * slot.Scale);
    }
}

void AudioSystem::StopTransients(const void* owner) {
    for (size_t i = 0; i < _channels.size(); ++i) {
        ChannelSlot& slot = _channels[i];
        if (slot.Use == EChannelUse::Transient && slot.Owner == owner) {
            Mix_HaltChannel(static_cast<int>(i));
            slot = ChannelSlot{};
        }
    }
}

int AudioSystem::TransientCount(const void* owner) const {
    int count = 0;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const ChannelSlot& slot = _channels[i];
        if (slot.Use == EChannelUse::Transient && slot.Owner == owner && Mix_Playing(static_cast<int>(i)))
            ++count;
    }
    return count;
}

}  // namespace Engine
