// svg_icon: rasterises one SVG file at a given square size and writes it as a PNG, for the
// desktop icon made at build time.
//
//   svg_icon IN.svg OUT.png SIZE
//
// Exit code 0 on success, 1 when the file cannot be read or written, 2 on bad usage.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RWDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWDeleter>;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_icon IN.svg OUT.png SIZE\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || size < 1 || size > 4096) {
        std::fprintf(stderr, "svg_icon: SIZE must be a whole number of pixels from 1 to 4096\n");
        return 2;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "svg_icon: no PNG support: %s\n", IMG_GetError());
        return 1;
    }
    int rc = 1;
    {
        RWPtr in(SDL_RWFromFile(argv[1], "rb"));
        SurfacePtr image;
        if (in) image.reset(IMG_LoadSizedSVG_RW(in.get(), static_cast<int>(size), static_cast<int>(size)));
        if (!image) {
            std::fprintf(stderr, "svg_icon: cannot read '%s': %s\n", argv[1], IMG_GetError());
        } else if (image->w != size || image->h != size) {
            std::fprintf(stderr, "svg_icon: '%s' came out %dx%d, not %ldx%ld (is it square?)\n", argv[1],
                         image->w, image->h, size, size);
        } else if (IMG_SavePNG(image.get(), argv[2]) != 0) {
            std::fprintf(stderr, "svg_icon: cannot write '%s': %s\n", argv[2], IMG_GetError());
        } else {
            rc = 0;
        }
    }
    IMG_Quit();
    return rc;
}
