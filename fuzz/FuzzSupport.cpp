/*
 * Backs the fuzz targets with one scratch folder per process, file writing, a fatal check and
 * typed reads from the input. Init acts on its first call only and ScratchDir runs it, so
 * UseScratchAssets needs no earlier setup. The Bytes readers share one position that never passes
 * the end of the input.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Gobble::Fuzz {
namespace {

std::filesystem::path& Scratch() {
    static std::filesystem::path path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    if (!Scratch().empty()) std::filesystem::remove_all(Scratch(), ec);
}

}  // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* verbose = std::getenv("GOBBLE_FUZZ_LOG");
    Engine::Log::SetStderr(verbose && std::strcmp(verbose, "1") == 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "gobble-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder", pattern);
    Scratch() = pattern;
    // Registered after Scratch() has built its static path, so the handler runs before that path
    // is destroyed.
    std::atexit(RemoveScratch);
}

const std::filesystem::path& ScratchDir() {
    Init();
    return Scratch();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes first, so the check below also catches a write that fails late.
    out.close();
    if (!out) Fail("cannot write a scratch file", file.string());
}

std::filesystem::path UseScratchAssets() {
    std::filesystem::path dir = ScratchDir() / "assets";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    Engine::Resources::SetRoot(dir);
    return dir;
}

void Fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    // abort skips atexit handlers, so the scratch folder stays on disk.
    std::abort();
}

uint32_t Bytes::U32() {
    uint32_t v = 0;
    // The first byte ends up highest: 00 00 01 02 gives 258, and a lone 01 gives 0x01000000.
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
}

float Bytes::Float() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string_view Bytes::Text(size_t maxLength) {
    // One length byte, so at most 255: a length of 200 with maxLength 16 and 5 bytes left yields
    // 5. The view points into the input.
    size_t n = Byte();
    if (n > maxLength) n = maxLength;
    if (n > Remaining()) n = Remaining();
    std::string_view s(reinterpret_cast<const char*>(_data) + _pos, n);
    _pos += n;
    return s;
}

std::string_view Bytes::Rest() {
    std::string_view s(reinterpret_cast<const char*>(_data) + _pos, _size - _pos);
    _pos = _size;
    return s;
}

}  // namespace Gobble::Fuzz
