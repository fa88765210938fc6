#include "engine/render/FrameImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {

Color32 FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    const size_t row = static_cast<size_t>(Height - 1 - y);
    const size_t at = (row * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4u;
    if (at + 3 >= Rgba.size()) return {};
    return {Rgba[at], Rgba[at + 1], Rgba[at + 2], Rgba[at + 3]};
}

namespace {

// An SDL stream that appends what is written to a string; it owns nothing.
SDL_RWops* PngSink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Only "where am I": the encoder writes straight through.
        return (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool FrameImage::SavePng(const std::string& file) const {
    if (Empty() || Rgba.size() < static_cast<size_t>(Width) * Height * 4u) {
        Log::Error("Screenshot: no frame to write to '" + file + "'");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Rgba.data()), Width, Height, 32,
                                                        Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Screenshot: cannot write '") + file + "': " + SDL_GetError());
        return false;
    }
    // Encoded in memory, then written whole through a temporary file: a full disk or a device
    // that swallows bytes is reported instead of leaving a cut PNG behind as if written.
    std::string png;
    SDL_RWops* rw = PngSink(png);
    const int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) {
        Log::Error(std::string("Screenshot: cannot encode '") + file + "': " + IMG_GetError());
        return false;
    }
    if (std::string why = SafeFile::CheckOutput(file); !why.empty()) {
        Log::Error("Screenshot: cannot write " + why);
        return false;
    }
    if (std::string error = AtomicFile::Write(file, png); !error.empty()) {
        Log::Error("Screenshot: cannot write '" + file + "': " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
