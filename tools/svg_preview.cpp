// svg_preview: rasterises SVG art with the same loader the game uses (SDL2_image) so the art can be
// checked by eye. Each input is written as a PNG at its natural size, and all inputs are laid out on
// one contact sheet over a dark sea-blue background, optionally multiplied by a tint colour the way
// sprite renderers tint creatures in play.
//
//   svg_preview [--out DIR] [--sheet FILE] [--cell PX] [--cols N] [--tint RRGGBB] [--font TTF]
//               [--bg RRGGBB] FILE.svg...
//
// Exit code 0 when every file loaded and drew something, 1 when any failed (a file that cannot be
// read shows a red cross on the sheet), 2 on bad usage.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns the command line into Options, then handles each input in one pass in main: load,
// normalise to ARGB8888 through ToRgba, check for visible pixels, save at natural size if asked,
// and draw into its sheet cell if there is a sheet. The sheet gets a second rendering from
// LoadFitted, so tinting and scaling never touch the saved per-file PNG. A bad input adds to a
// failure count and the loop goes on, so one run reports them all. Surfaces and the font are owned
// by unique_ptr types whose deleters call the matching SDL function.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

struct Options {
    std::string OutDir;
    std::string SheetPath;
    std::string FontPath;
    int Cell = 192;
    // Zero means automatic: main then uses one column per file, up to 8.
    int Cols = 0;
    bool Tinted = false;
    SDL_Color Tint{255, 255, 255, 255};
    SDL_Color Background{11, 37, 69, 255};
    std::vector<std::string> Files;
};

// Accepts six hex digits with an optional leading '#', and leaves `out` untouched on failure.
// "#0B2545" gives 11, 37, 69: each shift brings one byte to the bottom and the cast to Uint8 drops
// the bits above it.
bool ParseColour(const std::string& text, SDL_Color& out) {
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    out = SDL_Color{static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    return true;
}

// Accepts only text that is a number to its last character, so "12px" fails, and writes `out` only
// on success. The range is checked while the value is still a long, before it is narrowed to int.
bool ParseInt(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: svg_preview [--out DIR] [--sheet FILE] [--cell PX] [--cols N] [--tint RRGGBB]\n"
                 "                   [--font TTF] [--bg RRGGBB] FILE.svg...\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its value, matches none of the value branches and ends in
        // the '-' branch below, which rejects it as bad usage.
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) {
            o.OutDir = argv[++i];
        } else if (a == "--sheet" && hasValue) {
            o.SheetPath = argv[++i];
        } else if (a == "--font" && hasValue) {
            o.FontPath = argv[++i];
        } else if (a == "--cell" && hasValue) {
            if (!ParseInt(argv[++i], 16, 2048, o.Cell)) return false;
        } else if (a == "--cols" && hasValue) {
            if (!ParseInt(argv[++i], 1, 64, o.Cols)) return false;
        } else if (a == "--tint" && hasValue) {
            if (!ParseColour(argv[++i], o.Tint)) return false;
            o.Tinted = true;
        } else if (a == "--bg" && hasValue) {
            if (!ParseColour(argv[++i], o.Background)) return false;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            o.Files.push_back(a);
        }
    }
    // At least one file is required, which also keeps the automatic column count in main above
    // zero, and at least one kind of output.
    return !o.Files.empty() && (!o.OutDir.empty() || !o.SheetPath.empty());
}

// Takes ownership of `s` and passes null through, so a loader call can be nested directly in it. A
// surface already in ARGB8888 is handed back as it is; otherwise a converted copy is returned and
// the original is freed.
SurfacePtr ToRgba(SDL_Surface* s) {
    if (s == nullptr) return nullptr;
    SurfacePtr owned(s);
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return owned;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
}

// Rasterises the file again to fit a box of `box` pixels, keeping its aspect ratio, so the sheet
// shows vector art at full quality. Files that are not SVG are scaled from their pixels instead.
SurfacePtr LoadFitted(const std::string& path, SDL_Surface* native, int box) {
    // The longer side fills the box: 200x100 in a box of 192 gives scale 0.96 and 192x96. The
    // floor of 1 below keeps very thin art from rounding to a zero side, as 1000x2 would.
    const float scale = static_cast<float>(box) / static_cast<float>(std::max(native->w, native->h));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(native->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(native->h) * scale)));
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        // The check puts the stream back where it was, so the loader can read from the same
        // handle. The loader leaves the handle open, hence the close after it.
        const bool svg = IMG_isSVG(rw) != 0;
        SurfacePtr s = svg ? ToRgba(IMG_LoadSizedSVG_RW(rw, w, h)) : nullptr;
        SDL_RWclose(rw);
        if (s) return s;
    }
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled) return nullptr;
    // With blending off the blit copies colour and alpha as they are. Blending onto the new
    // transparent surface would darken half-transparent edges, which would then be blended again
    // on the sheet. The mode is put back afterwards because the caller owns `native`.
    SDL_SetSurfaceBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, w, h};
    const bool ok = SDL_BlitScaled(native, nullptr, scaled.get(), &dst) == 0;
    SDL_SetSurfaceBlendMode(native, SDL_BLENDMODE_BLEND);
    return ok ? std::move(scaled) : nullptr;
}

// Expects a 32-bit surface, as ToRgba returns, since it reads each pixel as a Uint32. Any non-zero
// alpha counts as visible, and a surface that cannot be locked is given the benefit of the doubt.
bool HasVisiblePixel(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return true;
    bool found = false;
    for (int y = 0; y < s->h && !found; ++y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != 0) {
                found = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return found;
}

void FillRect(SDL_Surface* dst, int x, int y, int w, int h, SDL_Color c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(dst, &r, SDL_MapRGBA(dst->format, c.r, c.g, c.b, c.a));
}

void DrawCross(SDL_Surface* dst, int x, int y, int size) {
    // Stroke thickness grows with the cell: 192 gives 4 pixels, and small cells keep at least 2.
    const int t = std::max(2, size / 40);
    for (int i = 0; i < size; ++i) {
        FillRect(dst, x + i, y + i, t, t, SDL_Color{230, 40, 40, 255});
        FillRect(dst, x + size - 1 - i, y + i, t, t, SDL_Color{230, 40, 40, 255});
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        Usage();
        return 2;
    }
    // No SDL subsystem is started, because surfaces live in plain memory; the tool needs no window
    // or display.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "svg_preview: SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    FontPtr font;
    if (!opt.FontPath.empty()) {
        // A font that fails to load costs only the labels and is not counted as a failure.
        if (TTF_Init() == 0) font.reset(TTF_OpenFont(opt.FontPath.c_str(), std::max(10, opt.Cell / 14)));
        if (!font)
            std::fprintf(stderr, "svg_preview: font not loaded, sheet has no labels: %s\n", TTF_GetError());
    }
    if (!opt.OutDir.empty()) std::filesystem::create_directories(opt.OutDir);

    const int count = static_cast<int>(opt.Files.size());
    const int cols = opt.Cols > 0 ? opt.Cols : std::min(count, 8);
    // Rounds up, so 10 files in 8 columns take (10 + 7) / 8 = 2 rows.
    const int rows = (count + cols - 1) / cols;
    const int pad = std::max(4, opt.Cell / 24);
    // Without a font no label strip is reserved, and the cells stay square.
    const int label = font ? TTF_FontLineSkip(font.get()) + 2 : 0;
    const int cellW = opt.Cell + 2 * pad;
    const int cellH = opt.Cell + 2 * pad + label;
    SurfacePtr sheet;
    if (!opt.SheetPath.empty()) {
        sheet.reset(
            SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!sheet) {
            std::fprintf(stderr, "svg_preview: sheet too large: %s\n", SDL_GetError());
            return 1;
        }
        SDL_FillRect(sheet.get(), nullptr,
                     SDL_MapRGBA(sheet->format, opt.Background.r, opt.Background.g, opt.Background.b, 255));
    }

    // One file can add more than one here; only zero or non-zero matters for the exit code.
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& path = opt.Files[static_cast<size_t>(i)];
        const std::string stem = std::filesystem::path(path).stem().string();
        // With 8 columns and unlabelled 208-pixel cells, file 9 (counting from 0) lands at 208,
        // 208.
        const int cx = (i % cols) * cellW;
        const int cy = (i / cols) * cellH;
        SurfacePtr native = ToRgba(IMG_Load(path.c_str()));
        if (!native) {
            std::fprintf(stderr, "svg_preview: %s: %s\n", path.c_str(), IMG_GetError());
            ++failures;
            if (sheet) DrawCross(sheet.get(), cx + pad, cy + pad, opt.Cell);
            continue;
        }
        // An image that draws nothing is always a fault (a shape the rasteriser skipped, a
        // gradient it could not resolve), so it fails the run like an unreadable file.
        if (!HasVisiblePixel(native.get())) {
            std::fprintf(stderr, "svg_preview: %s: nothing visible was drawn\n", path.c_str());
            ++failures;
        }
        if (!opt.OutDir.empty()) {
            const std::string out = (std::filesystem::path(opt.OutDir) / (stem + ".png")).string();
            if (IMG_SavePNG(native.get(), out.c_str()) != 0) {
                std::fprintf(stderr, "svg_preview: cannot write %s: %s\n", out.c_str(), IMG_GetError());
                ++failures;
            }
        }
        std::printf("%s %dx%d\n", path.c_str(), native->w, native->h);
        if (!sheet) continue;

        // A slightly lighter square shows where the canvas ends, so off-centre art is easy to spot.
        auto lighten = [](Uint8 v, int by) { return static_cast<Uint8>(std::min(255, v + by)); };
        // The default background 11, 37, 69 becomes 25, 55, 93; the clamp stops a bright
        // background from wrapping round to dark.
        const SDL_Color well{lighten(opt.Background.r, 14), lighten(opt.Background.g, 18),
                             lighten(opt.Background.b, 24), 255};
        FillRect(sheet.get(), cx + pad, cy + pad, opt.Cell, opt.Cell, well);
        SurfacePtr fitted = LoadFitted(path, native.get(), opt.Cell);
        if (!fitted) {
            ++failures;
            DrawCross(sheet.get(), cx + pad, cy + pad, opt.Cell);
            continue;
        }
        // Set explicitly so that transparent parts show the square beneath, whichever path
        // LoadFitted took.
        SDL_SetSurfaceBlendMode(fitted.get(), SDL_BLENDMODE_BLEND);
        if (opt.Tinted) SDL_SetSurfaceColorMod(fitted.get(), opt.Tint.r, opt.Tint.g, opt.Tint.b);
        // Centres the shorter side: a 192x96 image in a 192 cell starts 48 pixels below the top of
        // the square.
        SDL_Rect dst{cx + pad + (opt.Cell - fitted->w) / 2, cy + pad + (opt.Cell - fitted->h) / 2, fitted->w,
                     fitted->h};
        SDL_BlitSurface(fitted.get(), nullptr, sheet.get(), &dst);
        if (font) {
            SurfacePtr text(TTF_RenderUTF8_Blended(font.get(), stem.c_str(), SDL_Color{230, 240, 255, 255}));
            if (text) {
                SDL_Rect t{cx + pad, cy + pad + opt.Cell + 1, text->w, text->h};
                SDL_BlitSurface(text.get(), nullptr, sheet.get(), &t);
            }
        }
    }

    if (sheet && IMG_SavePNG(sheet.get(), opt.SheetPath.c_str()) != 0) {
        std::fprintf(stderr, "svg_preview: cannot write %s: %s\n", opt.SheetPath.c_str(), IMG_GetError());
        ++failures;
    }
    // The font must be closed while SDL_ttf is still running, so it is released here and not at
    // the end of main. SDL_ttf itself was started only if a font was asked for.
    font.reset();
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
