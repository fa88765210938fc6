#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLoader.h"

namespace Engine {

namespace {

constexpr int kMaxTextureSide = 4096;

// Converts any surface to straight RGBA rows and frees it.
bool TakePixels(SDL_Surface* surface, int& width, int& height, std::vector<uint8_t>& out) {
    if (!surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<size_t>(width) * height * 4u);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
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
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return false;
    SDL_Surface* s = (wantW > 0 && wantH > 0) ? IMG_LoadSizedSVG_RW(rw, wantW, wantH) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return TakePixels(s, width, height, out);
}

float PowerOfTwoAtLeast(float v) { return std::exp2(std::ceil(std::log2(std::max(v, 1.0f)))); }

// `scale`, lowered where needed to keep the texture within kMaxTextureSide.
float CapScale(glm::vec2 pixelSize, float scale) {
    const float side = std::max(pixelSize.x, pixelSize.y);
    if (side <= 0.0f) return 1.0f;
    return std::min(scale, static_cast<float>(kMaxTextureSide) / side);
}

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const SpriteDesc& desc) {
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(std::move(texture), desc);
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteDesc& desc)
    : _texture(std::move(texture)), _desc(desc) {
    if (_desc.PixelSize.x <= 0.0f || _desc.PixelSize.y <= 0.0f)
        _desc.PixelSize = _texture
                              ? glm::vec2(_texture->Width(), _texture->Height()) * glm::vec2(_desc.UV.Size())
                              : glm::vec2(1.0f);
    if (!(_desc.PixelsPerUnit > 0.0f)) _desc.PixelsPerUnit = 100.0f;
}

Sprite::~Sprite() = default;

void Sprite::SetVectorSource(std::vector<unsigned char> svg, float rasterScale) {
    _svg = std::move(svg);
    _rasterScale = rasterScale;
}

void Sprite::EnsureResolution(float screenPixelsPerSpritePixel) {
    if (_svg.empty() || !_texture || screenPixelsPerSpritePixel <= _rasterScale * 1.001f) return;
    const float scale = CapScale(_desc.PixelSize, PowerOfTwoAtLeast(screenPixelsPerSpritePixel));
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
    _texture->Update(w, h, pixels);
}

// ---- loading ----

namespace SpriteLoader {

bool ReadSidecar(const std::filesystem::path& file, SpriteDesc& desc, bool& smooth) {
    std::ifstream in(file);
    if (!in) return true;  // optional
    const std::string where = file.string();
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        Log::Error("Sprite: " + where + ": not valid JSON: " + e.what());
        return false;
    }
    if (!j.is_object()) {
        Log::Error("Sprite: " + where + ": expected an object");
        return false;
    }
    bool ok = true;
    auto numbers = [&](const char* key, size_t n, float* out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (!v.is_array() || v.size() != n ||
            !std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_number(); })) {
            Log::Error("Sprite: " + where + " field '" + key + "': expected " + std::to_string(n) +
                       " numbers");
            ok = false;
            return;
        }
        for (size_t i = 0; i < n; ++i) out[i] = v[i].template get<float>();
    };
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
        if (j["ppu"].is_number() && j["ppu"].get<float>() > 0.0f)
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

std::shared_ptr<Sprite> Load(const std::filesystem::path& file, float rasterScale) {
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
        if (!RasteriseSvg(bytes, 0, 0, w, h, pixels) || w <= 0 || h <= 0) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        pixelSize = {w, h};
        // Rasterise for the screen, and keep huge documents within the texture limit.
        scale = std::min(std::max(rasterScale, 1.0f),
                         static_cast<float>(kMaxTextureSide) / std::max(pixelSize.x, pixelSize.y));
        if (std::fabs(scale - 1.0f) > 0.001f &&
            !RasteriseSvg(bytes, std::max(1, static_cast<int>(std::lround(pixelSize.x * scale))),
                          std::max(1, static_cast<int>(std::lround(pixelSize.y * scale))), w, h, pixels)) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw || !TakePixels(IMG_Load_RW(rw, 1), w, h, pixels)) {
            Log::Error("Sprite: cannot read '" + file.string() + "': " + IMG_GetError());
            return nullptr;
        }
        if (std::max(w, h) > kMaxTextureSide) {
            Log::Error("Sprite: '" + file.string() + "' is larger than " + std::to_string(kMaxTextureSide) +
                       " pixels a side");
            return nullptr;
        }
        pixelSize = {w, h};
    }
    auto texture = Texture::FromPixels(w, h, pixels);
    if (!texture) {
        Log::Error("Sprite: cannot read '" + file.string() + "'");
        return nullptr;
    }
    SpriteDesc desc;
    desc.PixelSize = pixelSize;
    bool smooth = true;
    std::filesystem::path sidecar = file;
    sidecar.replace_extension(".sprite.json");
    ReadSidecar(sidecar, desc, smooth);
    texture->SetSmooth(smooth);
    auto sprite = std::make_shared<Sprite>(std::move(texture), desc);
    if (isSvg) sprite->SetVectorSource(std::move(bytes), scale);
    return sprite;
}

void Register() {
    Resources::RegisterLoader<Sprite>(
        {".png", ".svg"}, [](const std::filesystem::path& file, std::string_view) {
            RenderDevice* device = RenderDevice::Current();
            return std::static_pointer_cast<Asset>(Load(file, device ? device->RasterScale() : 1.0f));
        });
}

}  // namespace SpriteLoader

}  // namespace Engine
