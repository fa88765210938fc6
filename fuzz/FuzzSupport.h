#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch folder, a reader that splits one input
// into typed values, and the check that stops a run when a loader breaks its promise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Gobble::Fuzz {

// Once per process: silences the log (set GOBBLE_FUZZ_LOG=1 to see it) and makes the scratch folder.
void Init();

// A private folder for files a target writes, removed when the process ends.
const std::filesystem::path& ScratchDir();
// Writes `bytes` to `file`, creating its folder; aborts when that fails (the target can't run).
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// Makes the scratch folder's "assets" (created) the resource root and returns it: targets write
// the files they load below it.
std::filesystem::path UseScratchAssets();

// The whole input as text; a null input is the empty text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), data ? size : 0};
}

// Aborts the run with a message: the loader broke a promise that no input may break.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});
#define GOBBLE_FUZZ_CHECK(cond, detail)                   \
    do {                                                  \
        if (!(cond)) ::Gobble::Fuzz::Fail(#cond, detail); \
    } while (0)

// Takes typed values off the front of an input; once it is used up every value is zero or empty.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(data ? size : 0) {}

    uint8_t Byte() { return _pos < _size ? _data[_pos++] : 0; }
    bool Bool() { return Byte() & 1u; }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Any bit pattern, NaNs and infinities included.
    float Float();
    // Up to `maxLength` bytes; the length is read first.
    std::string_view Text(size_t maxLength);
    // Everything not yet taken.
    std::string_view Rest();
    size_t Remaining() const { return _size - _pos; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

}  // namespace Gobble::Fuzz
