/*
 * Turns a sound's path into a clip, and makes copies of clips at another speed. Load resolves the
 * path to a file under the asset root, then reads it as far as the audio system calls for: not at
 * all, only far enough to check it, or decoded through SDL_mixer. LoadAsync hands the same kind of
 * request to the audio system, and AudioClipRequest::Complete delivers the outcome once. Failures
 * come back as a text in `error` beside a null or empty result. A clip may therefore exist without
 * samples, which HasData tells.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/AudioClipData.h"
#include "engine/audio/detail/Mp3Frames.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

constexpr std::array<const char*, 3> kExtensions = {".mp3", ".wav", ".ogg"};

// Compares whole path components, so /assets2/a is not under /assets. It works on the text alone
// and follows no links, so callers pass a normalised or canonical path.
bool IsUnder(const fs::path& root, const fs::path& p) {
    auto q = p.begin();
    for (auto r = root.begin(); r != root.end(); ++r) {
        // A trailing slash on the root yields an empty last component, which would match nothing.
        if (r->empty()) continue;
        if (q == p.end() || *r != *q) return false;
        ++q;
    }
    return true;
}

bool HasSoundExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find_if(kExtensions.begin(), kExtensions.end(), [&](const char* e) { return ext == e; }) !=
           kExtensions.end();
}

// Fills each output frame by blending the two input frames around its position. With a step of
// 0.5, output frame 3 sits at 1.5 and is the mean of input frames 1 and 2. The caller must size
// outFrames so that no position passes the last input frame.
template <class Sample>
void ResampleLinear(const Sample* in, int64_t inFrames, Sample* out, int64_t outFrames, int channels,
                    double step) {
    for (int64_t f = 0; f < outFrames; ++f) {
        // Multiplied afresh for each frame rather than added up, so rounding errors don't build up
        // over a long clip.
        const double pos = static_cast<double>(f) * step;
        const auto i = static_cast<int64_t>(pos);
        const double t = pos - static_cast<double>(i);
        // The last input frame has no successor and is blended with itself.
        const int64_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * channels + c];
            const double b = in[j * channels + c];
            out[f * channels + c] = static_cast<Sample>(a + (b - a) * t);
        }
    }
}

}  // namespace

AudioClip::AudioClip(std::unique_ptr<AudioClipData> data) : _data(std::move(data)) {}

AudioClip::~AudioClip() = default;

bool AudioClip::HasData() const { return _data && _data->Chunk; }

// Seconds of sound: 66150 frames at 44100 Hz give 1.5. Zero for a clip without samples.
float AudioClip::Length() const {
    if (!HasData() || _data->SampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(_data->Frames()) / _data->SampleRate);
}

int64_t AudioClip::SampleFrames() const { return HasData() ? _data->Frames() : 0; }

void AudioClip::UnloadAudioData() {
    if (_data) _data->Free();
}

// Makes a new clip that plays `rate` times as fast, held between 0.5 and 2. Null if there are no
// samples, the sample size is unknown or memory runs out; this clip is left as it was.
std::shared_ptr<AudioClip> AudioClip::Resampled(float rate) const {
    if (!HasData() || _data->BytesPerSample == 0) return nullptr;
    const double step = std::clamp(static_cast<double>(rate), 0.5, 2.0);
    const int64_t inFrames = _data->Frames();
    if (inFrames == 0) return nullptr;
    // Counts the positions that fit up to the last input frame. For 5 frames and a step of 1.5 it
    // is floor(4 / 1.5) + 1 = 3, at positions 0, 1.5 and 3.
    const auto outFrames = static_cast<int64_t>(std::floor(static_cast<double>(inFrames - 1) / step)) + 1;
    const int channels = _data->Channels;
    const size_t bytes = static_cast<size_t>(outFrames) * channels * _data->BytesPerSample;

    // Allocated the way the mixer frees chunks it made itself, so Mix_FreeChunk releases both.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    // Either allocation may have failed alone; SDL_free accepts null, so both can be passed.
    if (!chunk || !buffer) {
        SDL_free(chunk);
        SDL_free(buffer);
        return nullptr;
    }
    const Uint8* in = _data->Chunk->abuf;
    // Float comes first because 32-bit float samples are also 4 bytes wide and would be blended as
    // integers below.
    if (_data->IsFloat)
        ResampleLinear(reinterpret_cast<const float*>(in), inFrames, reinterpret_cast<float*>(buffer),
                       outFrames, channels, step);
    else if (_data->BytesPerSample == 2)
        ResampleLinear(reinterpret_cast<const int16_t*>(in), inFrames, reinterpret_cast<int16_t*>(buffer),
                       outFrames, channels, step);
    else if (_data->BytesPerSample == 4)
        ResampleLinear(reinterpret_cast<const int32_t*>(in), inFrames, reinterpret_cast<int32_t*>(buffer),
                       outFrames, channels, step);
    else
        ResampleLinear(in, inFrames, buffer, outFrames, channels, step);
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = _data->Chunk->volume;

    auto data = std::make_unique<AudioClipData>();
    data->Chunk = chunk;
    // The sample rate stays the same: fewer frames at an unchanged rate are what make the sound
    // faster and higher.
    data->SampleRate = _data->SampleRate;
    data->Channels = channels;
    data->BytesPerSample = _data->BytesPerSample;
    data->IsFloat = _data->IsFloat;
    auto clip = std::make_shared<AudioClip>(std::move(data));
    clip->SetName(_name);
    return clip;
}

// Finds the existing file a content path means, as a canonical path under the asset root. Each
// refusal uses the comma operator to set `error` and return nullopt in one statement.
std::optional<fs::path> AudioClip::ResolveFile(std::string_view path, std::string& error) {
    if (path.empty()) return error = "empty path", std::nullopt;
    if (path.find('\0') != std::string_view::npos)
        return error = "refused: contains a NUL character", std::nullopt;
    if (path.find('\\') != std::string_view::npos)
        return error = "refused: backslashes are not allowed", std::nullopt;
    // Checked component by component, so a name such as "a..b" passes while a ".." step does not.
    const fs::path given{std::string(path)};
    for (const auto& part : given)
        if (part == "..") return error = "refused: '..' is not allowed", std::nullopt;
    const fs::path& root = Resources::Root();
    if (root.empty()) return error = "no asset root", std::nullopt;
    // Judged on the text first, before the disk is touched; the file found is checked again below
    // with its links resolved.
    if (given.is_absolute() && !IsUnder(root, given.lexically_normal()))
        return error = "refused: outside the asset root", std::nullopt;

    std::vector<fs::path> candidates;
    const fs::path base = given.is_absolute() ? given : root / given;
    if (given.is_absolute() || HasSoundExtension(given)) {
        candidates.push_back(base);
    } else {
        for (const char* ext : kExtensions) {
            fs::path c = base;
            // Appends instead of replacing: "step.01" has no sound extension and becomes
            // "step.01.mp3".
            c += ext;
            candidates.push_back(std::move(c));
        }
    }
    std::error_code ec;
    for (const auto& c : candidates) {
        if (!fs::is_regular_file(c, ec)) continue;
        // A link inside the root may point anywhere; only files that really sit under it count.
        const fs::path canon = fs::weakly_canonical(c, ec);
        // The root must itself be in canonical form, or files under it won't match. A candidate
        // that leads outside ends the search; later extensions are not tried.
        if (ec || !IsUnder(root, canon)) return error = "refused: outside the asset root", std::nullopt;
        return canon;
    }
    return error = "file not found", std::nullopt;
}

// Checks a resolved file and, with `decode`, loads its samples. Without it the result is data that
// was given no Chunk. Null means failure, with the reason in `error`.
std::unique_ptr<AudioClipData> AudioClip::ReadFile(const fs::path& file, bool decode, std::string& error) {
    auto data = std::make_unique<AudioClipData>();
    // The decoder plays a cut-short MP3 up to the cut without a word; its frames tell.
    if (file.extension() == ".mp3") {
        std::string bytes;
        if (!SafeFile::ReadAll(file, bytes, error, SafeFile::kMaxContentBytes)) return nullptr;
        if (bytes.empty()) return error = "cannot read the file: it is empty", nullptr;
        if (std::string fault =
                AudioDetail::Mp3Fault(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            !fault.empty())
            return error = "not a whole MP3 file: " + fault, nullptr;
    }
    if (!decode) {
        bool missing = false;
        const int fd = SafeFile::OpenForReading(file, error, missing);
        if (fd < 0) return nullptr;
        // Without a device nothing is decoded: the file must at least begin as its kind does.
        char head[12] = {};
        // Twelve bytes cover the longest header tested: "RIFF", a four-byte size, then "WAVE" at
        // offset 8.
        const ssize_t n = ::read(fd, head, sizeof(head));
        ::close(fd);
        if (n < 1) return error = "cannot read the file", nullptr;
        const std::string ext = file.extension().string();
        const std::string_view got(head, static_cast<size_t>(n));
        // The length is tested first because substr(8, 4) throws when the text is shorter than 8.
        if (ext == ".wav" && (got.size() < 12 || got.substr(0, 4) != "RIFF" || got.substr(8, 4) != "WAVE"))
            return error = "not a WAV file (no RIFF/WAVE header)", nullptr;
        if (ext == ".ogg" && got.substr(0, 4) != "OggS")
            return error = "not an Ogg file (no OggS header)", nullptr;
        return data;
    }
    // Only a regular file reaches the decoder, which would wait on a FIFO.
    if (std::string kind = SafeFile::NotAFile(file); !kind.empty())
        return error = "it is " + kind + ", not a file", nullptr;
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return error = std::string("cannot read the file: ") + SDL_GetError(), nullptr;
    // The 1 makes the mixer close `rw` itself, on failure too, so it must not be closed here. The
    // call handles the other formats as well as WAV.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return error = std::string("cannot decode: ") + Mix_GetError(), nullptr;
    data->Chunk = chunk;
    Uint16 format = 0;
    // The mixer converts samples to the open device's format while loading, and the chunk doesn't
    // record it, so the device is asked. Zero means no device is open, and the samples could not
    // be interpreted.
    if (Mix_QuerySpec(&data->SampleRate, &format, &data->Channels) == 0) {
        data->Free();
        return error = "cannot decode: the sound device closed", nullptr;
    }
    data->BytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    data->IsFloat = SDL_AUDIO_ISFLOAT(format);
    return data;
}

// Loads at once on the calling thread; failures are logged and give null. With no audio system, or
// one whose device isn't open, the file is checked but not decoded.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::string error;
    auto file = ResolveFile(path, error);
    std::unique_ptr<AudioClipData> data;
    if (file) {
        const AudioSystem* system = AudioSystem::Instance();
        if (system && !system->ReadsFiles())
            data = std::make_unique<AudioClipData>();  // named only: nothing is read
        else
            data = ReadFile(*file, system && system->IsOpen(), error);
    }
    // Catches an unresolved path as well as a failed read, so `file` surely holds a value from
    // here on.
    if (!data) {
        Log::Error("AudioClip: " + error + ": '" + std::string(path) + "'");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(data));
    clip->SetName(file->stem().string());
    // Keeps the path as the caller wrote it, not the canonical file it led to.
    clip->SetResourcePath(std::string(path));
    return clip;
}

// Returns a request in every case. Without an audio system it is already complete with an error,
// and cancelling it first keeps Complete from calling onDone.
std::shared_ptr<AudioClipRequest> AudioClip::LoadAsync(std::string_view path,
                                                       std::function<void(AudioClipRequest&)> onDone) {
    auto request = std::make_shared<AudioClipRequest>(std::string(path), std::move(onDone));
    AudioSystem* system = AudioSystem::Instance();
    if (!system) {
        Log::Error("AudioClip: cannot load '" + std::string(path) + "': the audio system is not running");
        request->Cancel();
        request->Complete(nullptr, "the audio system is not running");
        return request;
    }
    system->Submit(request, path);
    return request;
}

AudioClipRequest::AudioClipRequest(std::string path, Callback onDone)
    : _path(std::move(path)), _onDone(std::move(onDone)) {}

// Settles the request; later calls are ignored. A cancelled request drops the clip, and a null
// clip without a reason is reported as "cancelled".
void AudioClipRequest::Complete(std::shared_ptr<AudioClip> clip, std::string error) {
    if (_done) return;
    _clip = IsCancelled() ? nullptr : std::move(clip);
    _error = std::move(error);
    if (!_clip && _error.empty()) _error = "cancelled";
    // Set before the callback, so the callback sees a settled request and a nested Complete
    // returns at once.
    _done = true;
    // Moved out first: the callback may drop the last reference to this request.
    Callback callback = std::move(_onDone);
    _onDone = nullptr;
    // Has to stay the last statement, since no member may be touched once the callback could have
    // released this object.
    if (callback && !IsCancelled()) callback(*this);
}

}  // namespace Engine
