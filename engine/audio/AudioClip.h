#pragma once
// A sound decoded into memory in the mixer's output format, ready to play on any channel.
//
// Clips are addressed either by a resource path without extension ("Sound/eat", tried as .mp3,
// .wav, .ogg) or by a file path with its extension ("Sound/Bgm.mp3", relative to the asset root,
// or absolute but inside it). Paths that leave the asset root are refused.
//
// Load() decodes on the calling thread; LoadAsync() decodes on the audio system's worker thread
// and hands the result back on the main thread during the audio system's frame work. Without a
// sound device a clip still loads (the file must exist) but holds no samples: playing it is silent.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace Engine {

struct AudioClipData;  // the decoded samples; engine/audio's .cpp files only

class AudioClip : public Asset {
public:
    explicit AudioClip(std::unique_ptr<AudioClipData> data);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static const char* AssetTypeName() { return "AudioClip"; }

    // Defaults to the file name without extension ("Bgm").
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // False for clips loaded without a sound device, and after UnloadAudioData().
    bool HasData() const;
    // Duration in seconds; 0 without data.
    float Length() const;
    // Sample frames (one sample per output channel each); 0 without data.
    int64_t SampleFrames() const;
    // Frees the samples now; channels playing this clip stop. The clip stays usable as a name.
    void UnloadAudioData();

    // A copy played `rate` times faster (0.5 to 2: lower and shorter as rate grows). nullptr
    // without data.
    std::shared_ptr<AudioClip> Resampled(float rate) const;

    // Decodes on this thread; nullptr with one error line when the path is refused, missing or
    // not a sound.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Starts decoding on the worker thread. `onDone` runs on the main thread, once, when the
    // request completes (success or failure), unless it was cancelled. Failures are not logged:
    // the request's Error() says why. Without an audio system the request fails at once, with one
    // error line and without its callback.
    static std::shared_ptr<class AudioClipRequest> LoadAsync(
        std::string_view path, std::function<void(AudioClipRequest&)> onDone = {});

    // Maps a clip path to its file under the asset root; on failure returns nullopt and sets
    // `error` ("file not found", "refused: ...").
    static std::optional<std::filesystem::path> ResolveFile(std::string_view path, std::string& error);
    // Reads and decodes one file: samples when `decode` (a device is open), else only checks that
    // the file can be read. Safe on any thread while the device stays open.
    static std::unique_ptr<AudioClipData> ReadFile(const std::filesystem::path& file, bool decode,
                                                   std::string& error);

    // Engine-side: the decoded samples, or nullptr.
    const AudioClipData* Data() const { return _data.get(); }

private:
    std::unique_ptr<AudioClipData> _data;
    std::string _name;
};

// One asynchronous clip load. Shared between the caller and the audio system; the caller may
// drop its reference at any time (the load still completes and the callback still runs).
class AudioClipRequest {
public:
    using Callback = std::function<void(AudioClipRequest&)>;

    AudioClipRequest(std::string path, Callback onDone);

    const std::string& Path() const { return _path; }
    // Becomes true on the main thread, during the audio system's frame work.
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : 0.0f; }
    bool Succeeded() const { return _done && _clip != nullptr; }
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Why it failed; empty on success.
    const std::string& Error() const { return _error; }

    // The callback will not run; a clip decoded later is dropped.
    // Any thread may ask; only the main thread cancels.
    void Cancel() { _cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return _cancelled.load(std::memory_order_acquire); }

    // Engine-side, main thread: records the result and runs the callback (unless cancelled).
    void Complete(std::shared_ptr<AudioClip> clip, std::string error);

private:
    std::string _path;
    Callback _onDone;
    std::shared_ptr<AudioClip> _clip;
    std::string _error;
    bool _done = false;
    std::atomic<bool> _cancelled{false};
};

}  // namespace Engine
