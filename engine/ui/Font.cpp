#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/SystemFont.h"

namespace Engine {

namespace {

bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: cannot start the font renderer: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// Rendered lines, least recently used dropped first.
struct LineKey {
    const void* FontId;
    int Size;
    std::string Text;
    bool operator==(const LineKey& o) const { return FontId == o.FontId && Size == o.Size && Text == o.Text; }
};
struct LineKeyHash {
    size_t operator()(const LineKey& k) const {
        return std::hash<std::string>()(k.Text) ^ (std::hash<const void*>()(k.FontId) << 1) ^
               (static_cast<size_t>(k.Size) << 7);
    }
};
constexpr size_t kLineCacheSize = 512;

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> Bytes;
    std::map<int, TTF_Font*> Sizes;
    mutable std::list<std::pair<LineKey, TextPixels>> Lru;
    mutable std::unordered_map<LineKey, std::list<std::pair<LineKey, TextPixels>>::iterator, LineKeyHash>
        Index;

    ~Impl() {
        for (auto& [size, font] : Sizes)
            if (font) TTF_CloseFont(font);
    }

    TTF_Font* At(int px) {
        px = std::clamp(px, 1, 512);
        auto it = Sizes.find(px);
        if (it != Sizes.end()) return it->second;
        SDL_RWops* rw = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
        TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!f)
            Log::Error(std::string("Font: cannot open at size ") + std::to_string(px) + ": " +
                       TTF_GetError());
        Sizes[px] = f;
        return f;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string_view name) {
    if (!EnsureTtf()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->Bytes = std::move(bytes);
    if (impl->Bytes.empty() || !impl->At(16)) {
        Log::Error("Font: '" + std::string(name) + "' is not a usable font");
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
    static std::weak_ptr<Font> cached;
    // A missing default font is reported once per asset root, not once per text per frame.
    static std::filesystem::path failedRoot;
    static bool failed = false;
    if (auto f = cached.lock()) return f;
    if (failed && failedRoot == Resources::Root()) return nullptr;
    auto f = Resources::Load<Font>("Fonts/Quicksand-Medium");
    cached = f;
    failed = !f;
    failedRoot = Resources::Root();
    return f;
}

int Font::LineHeight(int pixelSize) const {
    TTF_Font* f = _impl->At(pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

int Font::MeasureWidth(int pixelSize, std::string_view text) const {
    TTF_Font* f = _impl->At(pixelSize);
    if (!f || text.empty()) return 0;
    int w = 0, h = 0;
    const std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

const TextPixels* Font::RenderLine(int pixelSize, std::string_view text) const {
    if (text.empty()) return nullptr;
    LineKey key{this, pixelSize, std::string(text)};
    if (auto it = _impl->Index.find(key); it != _impl->Index.end()) {
        _impl->Lru.splice(_impl->Lru.begin(), _impl->Lru, it->second);
        return &it->second->second;
    }
    TTF_Font* f = _impl->At(pixelSize);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, key.Text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    TextPixels px;
    px.Width = rgba->w;
    px.Height = rgba->h;
    px.Rgba.resize(static_cast<size_t>(px.Width) * px.Height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < px.Height; ++y)
        std::memcpy(px.Rgba.data() + static_cast<size_t>(y) * px.Width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(px.Width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    _impl->Lru.emplace_front(key, std::move(px));
    _impl->Index[key] = _impl->Lru.begin();
    if (_impl->Lru.size() > kLineCacheSize) {
        _impl->Index.erase(_impl->Lru.back().first);
        _impl->Lru.pop_back();
    }
    return &_impl->Lru.front().second;
}

void Font::RegisterLoader() {
    Resources::RegisterLoader<Font>(
        {".ttf", ".otf"},
        [](const std::filesystem::path& file, std::string_view resourcePath) -> std::shared_ptr<Asset> {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                Log::Error("Font: cannot read '" + file.string() + "'");
                return nullptr;
            }
            const std::filesystem::path inRoot = file.lexically_relative(Resources::Root());
            if (inRoot.empty() || *inRoot.begin() == "..")
                Log::Info("Font: '" + std::string(resourcePath) + "' is the system's '" + file.string() +
                          "'");
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            return FromBytes(std::move(bytes), resourcePath);
        },
        // A font the content does not carry ("Fonts/Quicksand-Bold" in a package that depends on
        // the distribution's font package instead) is the installed font of that PostScript name.
        [](std::string_view resourcePath) -> std::optional<std::filesystem::path> {
            constexpr std::string_view kFolder = "Fonts/";
            if (resourcePath.substr(0, kFolder.size()) != kFolder) return std::nullopt;
            return FindSystemFont(resourcePath.substr(kFolder.size()));
        });
}

}  // namespace Engine
