#pragma once
// The audio subsystem: opens the sound device and the mixer, hands mixer channels to audio
// sources and sound pools, decodes clips on a worker thread and delivers finished loads on the
// main thread in its frame work (BeginFrame).
//
// When the device cannot be opened (a machine without a sound card) one info line is logged and
// the game plays on silently: every play call does nothing, clips still load (without samples)
// so code that waits for them runs. The sound library's own complaints while it looks for a
// device are kept off the terminal; that one line says why.
// Headless runs use the dummy driver, which consumes samples in real time without hardware.
//
// The mix stays below full scale. Each play knows its sound's peak sample, so the system knows the
// loudest the sum of everything playing can get. Looping sounds (music, ambience) are the bed and
// keep their level; when a new sound would take the sum past MixHeadroom, every sound playing
// once (the new one with them, when it plays once) is turned down by one common factor until the
// sum fits. A sound turned down stays so until it ends. Beds alone past the headroom, and a bed's
// own later volume change, are not limited: the bed's level is the content's choice.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"

namespace Engine {

class AudioClip;
class AudioClipRequest;
class AudioLoadWorker;

struct AudioDesc {
    bool Headless = false;  // use the dummy driver: no hardware, same behaviour
    std::string Driver;     // overrides the driver by name (empty: the platform's default)
    int Frequency = 44100;
    int OutputChannels = 2;
    int BufferFrames = 1024;
    int MixChannels = 16;    // mixer channels allocated up front; more are added on demand
    bool OpenDevice = true;  // false: Install leaves the system silent without touching any device
    // false: no sound file is read or decoded; a clip is its name and path only (a headless run,
    // which plays no sound). A missing or refused file is still reported.
    bool ReadFiles = true;
};

class AudioSystem final : public ISubsystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running audio system, or nullptr. There is at most one at a time.
    static AudioSystem* Instance() { return _instance; }

    // Creates the program's audio system, opens it (unless the description says not to) and adds
    // it to the frame loop. Once.
    static AudioSystem& Install(const AudioDesc& desc);
    // Closes and removes the installed system (tests, or a clean exit).
    static void Uninstall();

    // Opens the device; false (one info line logged) when it cannot, leaving the system silent.
    bool Open(const AudioDesc& desc);
    bool IsOpen() const { return _open; }
    bool ReadsFiles() const { return _readFiles; }
    // Advanced each time the device opens, so holders of channel numbers notice a reopen.
    uint32_t DeviceGeneration() const { return _generation; }
    int SampleRate() const { return _sampleRate; }
    int OutputChannels() const { return _outputChannels; }

    // Delivers finished loads (their callbacks run here) and frees finished one-shot channels.
    void BeginFrame() override;
    // Stops the worker, every sound and the device. Safe to call twice.
    void Shutdown() override;

    // ---- asynchronous loads ----
    // Resolves `path` now; a refused or missing file fails in the next frame work.
    void Submit(std::shared_ptr<AudioClipRequest> request, std::string_view path);
    int PendingLoads() const;

    // ---- channels, for audio sources and sound pools ----
    // A channel owned by the caller until ReleaseChannel; -1 when the device is closed.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    // Plays `clip` on an owned channel; loops: 0 once, n repeats n more times, -1 forever.
    bool PlayOn(int channel, const AudioClip& clip, int loops, float volume);
    void StopChannel(int channel);
    bool IsChannelPlaying(int channel) const;
    void SetChannelVolume(int channel, float volume);  // 0..1
    float ChannelVolume(int channel) const;
    void SetChannelPanning(int channel, float left, float right);  // 0..1 each
    // Plays once on a channel the system takes back by itself when the sound ends. `owner` tags
    // it for the calls below; its volume is `baseVolume * scale`, `scale` kept per sound.
    bool PlayTransient(const AudioClip& clip, float baseVolume, float scale, const void* owner);
    void SetTransientVolume(const void* owner, float baseVolume);
    void StopTransients(const void* owner);
    int TransientCount(const void* owner) const;
    // Mixer channels in use or free; grows when every one is taken.
    int ChannelCount() const { return static_cast<int>(_channels.size()); }

    // The loudest the mix may get, as a share of full scale: a little below 1, for the rounding
    // of the mixer's volume steps.
    static constexpr float MixHeadroom = 0.95f;
    // The loudest the sounds playing now can add up to, as a share of full scale.
    float MixPeak() const;

private:
    enum class EChannelUse : uint8_t { Free, Owned, Transient };
    struct ChannelSlot {
        EChannelUse Use = EChannelUse::Free;
        const void* Owner = nullptr;
        float Scale = 1.0f;
        // What the channel plays: its volume as asked, the sound's peak sample (share of full
        // scale), whether it loops, and the factor the limiter turned it down by.
        float Volume = 1.0f;
        float Peak = 0.0f;
        bool Bed = false;
        float Duck = 1.0f;
    };
    AudioLoadWorker& Worker();
    int FindFreeChannel();
    // Sets up the mixer's per-channel state of channels [from, to) ahead of play.
    void PrepareChannels(int from, int to);
    bool ValidChannel(int channel) const;
    // Starts `clip` on `channel` at `volume`, after making room for it in the mix.
    bool StartOn(int channel, const AudioClip& clip, int loops, float volume);
    // Fits a new sound of peak `level` into the mix: turns every sound playing once down by one
    // factor so that the sum stays under MixHeadroom, and returns the factor for the new sound (1
    // for a bed, which keeps its level). `channel`, the new sound's, is left out of the sum.
    float MakeRoom(int channel, float level, bool bed);

    static inline AudioSystem* _instance = nullptr;

    std::unique_ptr<AudioLoadWorker> _worker;
    std::vector<ChannelSlot> _channels;
    bool _open = false;
    bool _readFiles = true;
    bool _sdlAudioInit = false;
    bool _mixInit = false;
    uint32_t _generation = 0;
    int _sampleRate = 0;
    int _outputChannels = 0;
};

// Registers the AudioClip loader and the audio component classes.
void RegisterAudioTypes();

}  // namespace Engine
