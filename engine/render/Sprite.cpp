/*
 * Turns PNG and SVG files into sprites, and redraws vector sprites more finely when they are shown
 * larger. Load turns away a file unchanged since it last failed; otherwise LoadUncached checks the
 * size the file claims, decodes or rasterises it to RGBA rows, makes the texture and applies the
 * optional sidecar. An SVG's bytes stay with its sprite, so EnsureResolution can rasterise them
 * again into the same texture. A file that cannot be used gives a null sprite. Register connects
 * Load to the resource system.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLoader.h"

namespace Engine {

namespace {

// Bounds the longer side of a texture: a PNG above it is refused, an SVG is rasterised at a lower
// scale to fit.
constexpr int kMaxTextureSide = 4096;
// Vector art may be drawn larger than the texture limit (it is rasterised smaller), but not
// without bound: its own size becomes the sprite's, and a few pixels per side of a typo's worth of
// zeros would make a sprite the size of the world.
constexpr double kMaxSvgSide = 16384.0;

// Width and height from a PNG's header, read before anything is decoded so that a small file
// claiming a huge picture costs nothing. Empty on success, otherwise why the file is refused.
std::string PngSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The last field read below is the height in bytes 20 to 23, so 24 bytes keep every read in
    // range.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return "not a PNG file";
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "the PNG header is missing";
    auto be32 = [&](size_t at) {
        // Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted
        // by 24 would not fit an int. Bytes 00 00 04 00 give 1024.
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0) return "the PNG header gives a size of 0";
    // Compared as unsigned, so a width of 0xFFFFFFFF is refused here and never reaches the cast to
    // int as a negative number.
    if (w > static_cast<uint32_t>(kMaxTextureSide) || h > static_cast<uint32_t>(kMaxTextureSide))
        return std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
               std::to_string(kMaxTextureSide) + " pixels a side";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return {};
}

// The value of attribute `name` in an element's start tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space: in `stroke-width="2" width="20"` the first "width"
        // follows a hyphen, so the search goes on and returns 20.
        const bool startsWord = at > 0 && (std::isspace(static_cast<unsigned char>(tag[at - 1])) != 0);
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t end = tag.find(tag[i], i + 1);
        // An opening quote without its partner ends the search, because all the text after it
        // belongs to the broken value.
        if (end == std::string_view::npos) return std::nullopt;
        // A view into the caller's text, valid only as long as that text.
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A length in pixels ("20", "20px", "10mm", "1in"); nullopt for relative units and bad text.
std::optional<double> Length(std::string_view text) {
    // strtod needs a terminating zero, which a view into the document does not have.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    // What strtod left over is the unit: "10mm" leaves "mm" and gives 10 * 96 / 25.4, about 37.8
    // pixels, while "50%" and "2em" end as nullopt.
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    double perUnit = 0.0;
    if (unit.empty() || unit == "px")
        perUnit = 1.0;
    else if (unit == "pt")
        perUnit = 96.0 / 72.0;
    else if (unit == "pc")
        perUnit = 16.0;
    else if (unit == "mm")
        perUnit = 96.0 / 25.4;
    else if (unit == "cm")
        perUnit = 96.0 / 2.54;
    else if (unit == "in")
        perUnit = 96.0;
    else
        return std::nullopt;
    return v * perUnit;
}

// The size an SVG document is drawn at, from its root element's width and height (or its
// viewBox where those are missing or relative), before anything is rasterised. Empty on success,
// otherwise why the file is refused.
std::string SvgSize(const std::vector<unsigned char>& bytes, double& width, double& height) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = text.find("<svg");
    // Passes over elements whose names merely begin with svg. Text that ends right after the name
    // stops the loop, and the search for '>' then fails.
    while (at != std::string_view::npos && at + 4 < text.size() &&
           !(std::isspace(static_cast<unsigned char>(text[at + 4])) || text[at + 4] == '>'))
        at = text.find("<svg", at + 4);
    const size_t close = at == std::string_view::npos ? at : text.find('>', at);
    if (close == std::string_view::npos) return "no <svg> element";
    const std::string_view tag = text.substr(at, close - at);
    // The rasteriser draws whatever came before the cut of a truncated file and says nothing.
    if (!tag.ends_with("/") && text.find("</svg", close) == std::string_view::npos)
        return "the document ends before its closing </svg> (cut short?)";
    std::optional<double> w, h;
    if (auto a = Attribute(tag, "width")) w = Length(*a);
    if (auto a = Attribute(tag, "height")) h = Length(*a);
    // Each side falls back by itself: width="100%" height="48" with viewBox="0 0 64 32" gives 64
    // by 48.
    if (!w || !h) {
        if (auto box = Attribute(tag, "viewBox")) {
            double v[4] = {0, 0, 0, 0};
            std::string list(*box);
            // A viewBox may separate its numbers with commas or spaces; strtod skips only the
            // spaces.
            std::replace(list.begin(), list.end(), ',', ' ');
            const char* p = list.c_str();
            int n = 0;
            for (; n < 4; ++n) {
                char* end = nullptr;
                v[n] = std::strtod(p, &end);
                // No number where one was due leaves n below 4, and the box is not used at all.
                if (end == p) break;
                p = end;
            }
            if (n == 4) {
                if (!w) w = v[2];
                if (!h) h = v[3];
            }
        }
    }
    if (!w || !h) return "the <svg> element gives no width and height (nor a viewBox)";
    // strtod also accepts "inf" and "nan", and a NaN would slip through the size comparison below
    // because every comparison with it is false.
    if (!std::isfinite(*w) || !std::isfinite(*h) || *w <= 0.0 || *h <= 0.0)
        return "the <svg> element gives no usable size";
    if (*w > kMaxSvgSide || *h > kMaxSvgSide) {
        char size[64];
        std::snprintf(size, sizeof size, "%.6gx%.6g", *w, *h);  // never dozens of digits
        return std::string(size) + " pixels is larger than " + std::to_string(static_cast<int>(kMaxSvgSide)) +
               " pixels a side";
    }
    // The outputs are written only on success; a refusal leaves them as they were.
    width = *w;
    height = *h;
    return {};
}

// Files that failed to load, with the size and time they had then: asked for again unchanged,
// they fail at once without a second line. Loading happens on the main thread, but the lock
// keeps a stray loader on another thread from corrupting the map.
struct FileStamp {
    // A missing file has the default stamp, so one that failed for being absent stays quiet until
    // it appears.
    bool Exists = false;
    off_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    // Nanoseconds need the 64-bit cast: a present-day time is about 1.7e18, and the limit is about
    // 9.2e18.
    return {true, st.st_size, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Stamps is read and changed only with Mutex held.
struct FailedFiles {
    std::mutex Mutex;
    std::map<std::string, FileStamp> Stamps;
};

FailedFiles& Failed() {
    static FailedFiles failed;
    return failed;
}

// Converts any surface to straight RGBA rows and frees it.
bool TakePixels(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& out) {
    // Accepts null so that a loader's result can be passed straight in; its failure then comes out
    // as false.
    if (!surface) return false;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, whichever its byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so the caller's surface is gone on failure too.
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<size_t>(width) * height * 4u);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        // Rows in a surface may be padded to a pitch wider than width * 4, so each is copied by
        // itself into the tightly packed output.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<ptrdiff_t>(width) * 4,
                  out.begin() + static_cast<ptrdiff_t>(y) * width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Rasterises SVG text; width/height <= 0 means the document's own size.
bool RasteriseSvg(const std::vector<unsigned char>& svg, int wantW, int wantH, int& width, int& height,
                  std::vector<uint8_t>& out) {
    // The stream reads the caller's bytes in place, so they must outlive it.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return false;
    SDL_Surface* s = (wantW > 0 && wantH > 0) ? IMG_LoadSizedSVG_RW(rw, wantW, wantH) : IMG_LoadSVG_RW(rw);
    // The SVG loaders leave the stream open, unlike IMG_Load_RW called with 1, so it is closed
    // here.
    SDL_RWclose(rw);
    return TakePixels(s, width, height, out);
}

// 1.3 gives 2, 3 gives 4, 4 stays 4, and anything below 1 gives 1.
float PowerOfTwoAtLeast(float v) { return std::exp2(std::ceil(std::log2(std::max(v, 1.0f)))); }

// `scale`, lowered where needed to keep the texture within kMaxTextureSide.
float CapScale(glm::vec2 pixelSize, float scale) {
    const float side = std::max(pixelSize.x, pixelSize.y);
    if (side <= 0.0f) return 1.0f;
    // 3000x1000 at scale 2 is lowered to 4096 / 3000, about 1.37; a side of 8192 comes down to
    // 0.5.
    return std::min(scale, static_cast<float>(kMaxTextureSide) / side);
}

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& out) {
    std::string bytes;
    std::string error;
    if (!SafeFile::ReadAll(file, bytes, error, SafeFile::kMaxContentBytes)) {
        Log::Error("Sprite: " + error);
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const SpriteDesc& desc) {
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(std::move(texture), desc);
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteDesc& desc)
    : _texture(std::move(texture)), _desc(desc) {
    // Without a size of its own the sprite takes the part of the texture its UV covers: half the
    // width of a 256x128 texture gives 128x128.
    if (_desc.PixelSize.x <= 0.0f || _desc.PixelSize.y <= 0.0f)
        _desc.PixelSize = _texture
                              ? glm::vec2(_texture->Width(), _texture->Height()) * glm::vec2(_desc.UV.Size())
                              : glm::vec2(1.0f);
    // Written as a negation so that NaN falls back to 100 as well as zero and negatives.
    if (!(_desc.PixelsPerUnit > 0.0f)) _desc.PixelsPerUnit = 100.0f;
}

Sprite::~Sprite() = default;

// `rasterScale` is the texture pixels per sprite pixel the texture already has; EnsureResolution
// redraws only above it.
void Sprite::SetVectorSource(std::vector<unsigned char> svg, float rasterScale) {
    _svg = std::move(svg);
    _rasterScale = rasterScale;
}

// Resolution only ever goes up. Steps of powers of two keep a slow zoom cheap: growing from 1 to 4
// rasterises twice, at 2 and at 4, instead of on every frame. Sprites without vector data return
// at once.
void Sprite::EnsureResolution(float screenPixelsPerSpritePixel) {
    if (_svg.empty() || !_texture || screenPixelsPerSpritePixel <= _rasterScale * 1.001f) return;
    const float scale = CapScale(_desc.PixelSize, PowerOfTwoAtLeast(screenPixelsPerSpritePixel));
    // At the texture limit the capped scale equals the present one, and this stops a useless
    // redraw. The factor 1.001 absorbs float rounding.
    if (scale <= _rasterScale * 1.001f) return;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    const int wantW = static_cast<int>(std::lround(_desc.PixelSize.x * scale));
    const int wantH = static_cast<int>(std::lround(_desc.PixelSize.y * scale));
    // Whatever happens, this scale is not tried again.
    _rasterScale = scale;
    if (!RasteriseSvg(_svg, wantW, wantH, w, h, pixels)) {
        Log::Error("Sprite: cannot rasterise '" + ResourcePath() + "' at " + std::to_string(wantW) + "x" +
                   std::to_string(wantH) + ": " + IMG_GetError());
        return;
    }
    // The same texture object is refilled, and the sprite's PixelSize stays as it is, so the
    // picture gets sharper without changing size.
    _texture->Update(w, h, std::move(pixels));
}

// ---- loading ----

namespace SpriteLoader {

namespace {
// A number a float holds as a finite value: past that it would turn into infinity on the way in.
bool FloatNumber(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // 1e39 is a finite double but above the largest float, about 3.4e38, so it is refused.
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace

// False means something was reported, not that `desc` is untouched: fields that were valid are
// still applied, and a bad one keeps its earlier value.
bool ReadSidecar(const std::filesystem::path& file, SpriteDesc& desc, bool& smooth) {
    std::string text;
    std::string error;
    bool missing = false;
    // Opened only to tell a missing file, which is fine, from one that cannot be opened; ReadAll
    // below does the reading.
    if (const int fd = SafeFile::OpenForReading(file, error, missing); fd >= 0) {
        ::close(fd);
    } else {
        if (missing) return true;  // optional
        Log::Error("Sprite: " + error);
        return false;
    }
    if (!SafeFile::ReadAll(file, text, error, SafeFile::kMaxContentBytes)) {
        Log::Error("Sprite: " + error);
        return false;
    }
    const std::string where = file.string();
    // A sidecar is one flat object; far deeper nesting is refused before it is parsed.
    constexpr int kMaxSidecarDepth = 64;
    if (!JsonDepth::Within(text, kMaxSidecarDepth)) {
        Log::Error("Sprite: " + where + ": not valid JSON: arrays and objects nest deeper than " +
                   std::to_string(kMaxSidecarDepth) + " levels");
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("Sprite: " + where + ": not valid JSON: " + e.what());
        return false;
    }
    if (!j.is_object()) {
        Log::Error("Sprite: " + where + ": expected an object");
        return false;
    }
    // Cleared by a bad field without stopping, so one run reports every bad field.
    bool ok = true;
    // All or nothing: an absent key, a wrong count or one bad element leaves `out` with the values
    // it came with.
    auto numbers = [&](const char* key, size_t n, float* out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (!v.is_array() || v.size() != n || !std::all_of(v.begin(), v.end(), FloatNumber)) {
            Log::Error("Sprite: " + where + " field '" + key + "': expected " + std::to_string(n) +
                       " numbers");
            ok = false;
            return;
        }
        for (size_t i = 0; i < n; ++i) out[i] = v[i].template get<float>();
    };
    // Starts from the present values, so writing back after an absent key changes nothing.
    float pivot[2] = {desc.Pivot.x, desc.Pivot.y};
    numbers("pivot", 2, pivot);
    desc.Pivot = {pivot[0], pivot[1]};
    float border[4] = {desc.Border.x, desc.Border.y, desc.Border.z, desc.Border.w};
    numbers("border", 4, border);
    if (std::any_of(std::begin(border), std::end(border), [](float b) { return b < 0.0f; })) {
        Log::Error("Sprite: " + where + " field 'border': borders cannot be negative");
        ok = false;
    } else {
        desc.Border = {border[0], border[1], border[2], border[3]};
    }
    if (j.contains("ppu")) {
        // The type is tested first because get on a non-number throws. Comparing as float also
        // refuses 1e-50, which is above 0 as a double but becomes 0 as a float.
        if (FloatNumber(j["ppu"]) && j["ppu"].get<float>() > 0.0f)
            desc.PixelsPerUnit = j["ppu"].get<float>();
        else {
            Log::Error("Sprite: " + where + " field 'ppu': expected a number above 0");
            ok = false;
        }
    }
    if (j.contains("smooth")) {
        if (j["smooth"].is_boolean())
            smooth = j["smooth"].get<bool>();
        else {
            Log::Error("Sprite: " + where + " field 'smooth': expected true or false");
            ok = false;
        }
    }
    return ok;
}

namespace {

std::shared_ptr<Sprite> LoadUncached(const std::filesystem::path& file, float rasterScale) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(file, bytes) || bytes.empty()) {
        Log::Error("Sprite: cannot read '" + file.string() + "'");
        return nullptr;
    }
    const bool isSvg = file.extension() == ".svg";
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    glm::vec2 pixelSize{0.0f};
    float scale = 1.0f;
    if (isSvg) {
        double docW = 0.0, docH = 0.0;
        // Checked before rasterising, so a document claiming a huge size costs only a text search.
        if (std::string why = SvgSize(bytes, docW, docH); !why.empty()) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + why);
            return nullptr;
        }
        // Rasterised once, straight at the size it is drawn: for the screen, and within the
        // texture limit for large documents.
        pixelSize = {std::ceil(docW), std::ceil(docH)};
        // 300x200 at a raster scale of 2 becomes 600x400; 10000x5000 is limited to 4096 / 10000
        // and becomes 4096x2048.
        scale = std::min(std::max(rasterScale, 1.0f),
                         static_cast<float>(kMaxTextureSide) / std::max(pixelSize.x, pixelSize.y));
        // At scale 1 the zeros below ask for the document's own size, and the size that comes back
        // then becomes the sprite's.
        const bool ownSize = std::fabs(scale - 1.0f) <= 0.001f;
        if (ownSize) scale = 1.0f;
        const int wantW = ownSize ? 0 : std::max(1, static_cast<int>(std::lround(pixelSize.x * scale)));
        // At least 1, since a thin shape can round to nothing: 16384x1 has scale 0.25 and a height
        // of 0, which RasteriseSvg would take as a request for the document's own size.
        const int wantH = ownSize ? 0 : std::max(1, static_cast<int>(std::lround(pixelSize.y * scale)));
        if (!RasteriseSvg(bytes, wantW, wantH, w, h, pixels) || w <= 0 || h <= 0) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        if (ownSize) pixelSize = {w, h};
    } else {
        if (std::string why = PngSize(bytes, w, h); !why.empty()) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + why);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // Overwrites w and h with the decoded picture's size; the header's values served only for
        // the early refusal.
        if (!rw || !TakePixels(IMG_Load_RW(rw, 1), w, h, pixels)) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        // Tests the decoded size as well, because PngSize saw only what the header claims.
        if (std::max(w, h) > kMaxTextureSide) {
            Log::Error("Sprite: '" + file.string() + "' is larger than " + std::to_string(kMaxTextureSide) +
                       " pixels a side");
            return nullptr;
        }
        pixelSize = {w, h};
    }
    auto texture = Texture::FromPixels(w, h, std::move(pixels));
    if (!texture) {
        Log::Error("Sprite: cannot read '" + file.string() + "'");
        return nullptr;
    }
    SpriteDesc desc;
    desc.PixelSize = pixelSize;
    bool smooth = true;
    std::filesystem::path sidecar = file;
    // "hero.png" looks for "hero.sprite.json", so a "hero.svg" beside it shares that sidecar.
    sidecar.replace_extension(".sprite.json");
    // The result is ignored on purpose: a bad sidecar has its error line, and the sprite still
    // loads with whatever fields were valid.
    ReadSidecar(sidecar, desc, smooth);
    texture->SetSmooth(smooth);
    auto sprite = std::make_shared<Sprite>(std::move(texture), desc);
    // Hands over the bytes after their last use here, with the scale just rasterised as the
    // starting point for EnsureResolution.
    if (isSvg) sprite->SetVectorSource(std::move(bytes), scale);
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Load(const std::filesystem::path& file, float rasterScale) {
    // Taken before the file is read: if it changes during the load, the recorded stamp is the
    // older one and the next request tries again.
    const FileStamp stamp = StampOf(file);
    FailedFiles& failed = Failed();
    {
        std::lock_guard lock(failed.Mutex);
        auto it = failed.Stamps.find(file.string());
        if (it != failed.Stamps.end() && it->second == stamp) return nullptr;
    }
    // The lock is not held while loading, so a slow file does not hold up other callers.
    auto sprite = LoadUncached(file, rasterScale);
    std::lock_guard lock(failed.Mutex);
    if (sprite) {
        // A file that loads again loses its record of failure.
        failed.Stamps.erase(file.string());
    } else {
        failed.Stamps.insert_or_assign(file.string(), stamp);
    }
    return sprite;
}

void Register() {
    Resources::RegisterLoader<Sprite>(
        {".png", ".svg"}, [](const std::filesystem::path& file, std::string_view) {
            // Looked up at each load and not at registration, so loaders can be registered before
            // a device exists; without one the scale is 1.
            RenderDevice* device = RenderDevice::Current();
            return std::static_pointer_cast<Asset>(Load(file, device ? device->RasterScale() : 1.0f));
        });
}

}  // namespace SpriteLoader

}  // namespace Engine
