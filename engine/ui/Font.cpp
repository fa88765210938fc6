/*
 * Turns font bytes into SDL_ttf fonts, one per pixel size, and lines of text into cached RGBA
 * pixels. A loaded font passes through FromBytes, which proves that the bytes open, and then gets
 * its fallback paths from the JSON table. Measuring and rendering both split the text into runs
 * through SplitRuns, so they agree on which font draws which character. Open sizes, loaded
 * fallbacks, the run scratch and the line cache all live in Impl and are filled on demand, even
 * from const methods.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/SystemFont.h"

namespace Engine {

namespace {

// The static is initialised by the first call, so a failed start is logged once and the same false
// answers every later call. TTF_WasInit comes first so that a library already started elsewhere is
// not initialised again.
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
// Counts lines, not bytes, and applies to each font separately because the cache lives in Impl.
constexpr size_t kLineCacheSize = 512;

// The fallback fonts of each font, by name: {"Quicksand-Bold": ["NotoSansCJKsc-Bold-Subset"]}.
constexpr std::string_view kFallbackTable = "Fonts/Fallbacks";

// Maps a resource path to the paths of its fallbacks: "Fonts/Quicksand-Bold" looks up
// "Quicksand-Bold" and, with the table above, gives "Fonts/NotoSansCJKsc-Bold-Subset". A path
// outside "Fonts/", a missing table or a font without an entry gives an empty list, with nothing
// logged here.
std::vector<std::string> FallbacksOf(std::string_view resourcePath) {
    std::vector<std::string> out;
    constexpr std::string_view kFolder = "Fonts/";
    if (resourcePath.substr(0, kFolder.size()) != kFolder) return out;
    const auto text = Resources::LoadText(kFallbackTable, {".json"});
    if (!text) return out;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
    // object and so ends in the same error as a table of the wrong shape.
    const auto table = nlohmann::json::parse(*text, nullptr, false);
    const std::string name(resourcePath.substr(kFolder.size()));
    if (!table.is_object()) {
        if (Resources::FirstReport("font fallbacks"))
            Log::Error("Font: " + std::string(kFallbackTable) + ".json: expected an object of font names");
        return out;
    }
    const auto it = table.find(name);
    if (it == table.end()) return out;
    if (!it->is_array()) {
        Log::Error("Font: " + std::string(kFallbackTable) + ".json field '" + name +
                   "': expected a list of font names");
        return out;
    }
    // Entries that are not strings are skipped, and so is the font's own name: searching it again
    // could not find a glyph it has just been found to lack.
    for (const auto& entry : *it)
        if (entry.is_string() && entry.get<std::string>() != name)
            out.push_back(std::string(kFolder) + entry.get<std::string>());
    return out;
}

// A stretch of a line drawn with one font: the line's own (0) or its n-th fallback (n).
struct Run {
    // Byte offsets into the UTF-8 text, End exclusive. They fall on character boundaries, so a run
    // can be cut out and rendered by itself.
    size_t Begin = 0;
    size_t End = 0;
    size_t FontIndex = 0;
};

}  // namespace

struct Font::Impl {
    // The open fonts read from this buffer in place, so it must not change or move its storage
    // once At has opened a size.
    std::vector<unsigned char> Bytes;
    // Keyed by the clamped pixel size; a null value marks a size that failed to open.
    std::map<int, TTF_Font*> Sizes;
    // The fonts that give the glyphs this one lacks, tried in order; loaded on the first text that
    // has such a glyph, so a font whose texts never need them never loads them.
    std::vector<std::string> FallbackPaths;
    bool FallbacksLoaded = false;
    std::vector<std::shared_ptr<Font>> Fallbacks;
    std::vector<Run> Runs;  // scratch of the last split

    // Splits `text` into runs of one font each: a glyph this font has stays with it, one it lacks
    // goes to the first fallback that has it (or stays, drawn as this font's missing-glyph box).
    // Plain ASCII, which every font the game uses has, is one run without a look at the glyphs.
    const std::vector<Run>& SplitRuns(int px, std::string_view text) {
        // The result is this shared scratch vector, so the next split on the same font overwrites
        // it; a caller that needs it for longer takes a copy.
        Runs.clear();
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii || FallbackPaths.empty()) {
            Runs.push_back({0, text.size(), 0});
            return Runs;
        }
        TTF_Font* own = At(px);
        size_t i = 0;
        // Neighbouring characters with the same font grow one run. With a first fallback that has
        // the Chinese character, "Hi中" becomes {0, 2, 0} and {2, 5, 1}: two ASCII bytes in this
        // font, then one three-byte character in the fallback.
        while (i < text.size()) {
            const size_t at = i;
            const char32_t c = DecodeUtf8(text, i);
            size_t index = 0;
            if (own && c >= 0x80 && !TTF_GlyphIsProvided32(own, c)) {
                const auto& fallbacks = LoadFallbacks();
                for (size_t f = 0; f < fallbacks.size(); ++f) {
                    // Only the fallback's own glyphs are asked for, not its fallbacks in turn, so
                    // two fonts that list each other cannot send the search round in a circle.
                    TTF_Font* other = fallbacks[f]->_impl->At(px);
                    if (other && TTF_GlyphIsProvided32(other, c)) {
                        index = f + 1;
                        break;
                    }
                }
            }
            if (!Runs.empty() && Runs.back().FontIndex == index)
                Runs.back().End = i;
            else
                Runs.push_back({at, i, index});
        }
        return Runs;
    }

    const std::vector<std::shared_ptr<Font>>& LoadFallbacks() {
        if (!FallbacksLoaded) {
            // Set before loading and never cleared, so a fallback that fails to load is not tried
            // again for each text. Failed ones are left out of the list, which means run indices
            // count loaded fallbacks, not entries of FallbackPaths.
            FallbacksLoaded = true;
            for (const std::string& path : FallbackPaths)
                if (auto f = Resources::Load<Font>(path)) Fallbacks.push_back(std::move(f));
        }
        return Fallbacks;
    }

    // The font of a run: this one (0) or its fallback (1, 2, ...).
    TTF_Font* RunFont(size_t index, int px) {
        // An index above 0 is valid only if it came from SplitRuns, which has loaded the fallbacks
        // by then.
        return index == 0 ? At(px) : Fallbacks[index - 1]->_impl->At(px);
    }
    // Newest line at the front. Index points at the nodes of this list, so the two must gain and
    // lose entries together.
    mutable std::list<std::pair<LineKey, TextPixels>> Lru;
    mutable std::unordered_map<LineKey, std::list<std::pair<LineKey, TextPixels>>::iterator, LineKeyHash>
        Index;

    // The body runs before the members are destroyed, so every font is closed while Bytes, which
    // it reads from, still exists.
    ~Impl() {
        for (auto& [size, font] : Sizes)
            if (font) TTF_CloseFont(font);
    }

    TTF_Font* At(int px) {
        // Sizes outside the range share the entry at its edge: 0 opens at 1 and 600 at 512.
        px = std::clamp(px, 1, 512);
        auto it = Sizes.find(px);
        if (it != Sizes.end()) return it->second;
        SDL_RWops* rw = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
        // The 1 hands the stream over to SDL_ttf, which closes it with the font or when opening
        // fails; it must not be freed here.
        TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!f)
            Log::Error(std::string("Font: cannot open at size ") + std::to_string(px) + ": " +
                       TTF_GetError());
        // A failure is stored as well, so a size that cannot be opened is logged once and then
        // answers null from the map.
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
    // Opening one size is the test that the bytes are a font; that size stays open for later use.
    // The bytes have to be in Impl already, since At reads them from there.
    if (impl->Bytes.empty() || !impl->At(16)) {
        Log::Error("Font: '" + std::string(name) + "' is not a usable font");
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
    // A weak pointer does not keep the font alive by itself; once the last owner lets go, the next
    // call loads it again.
    static std::weak_ptr<Font> cached;
    // A missing default font is reported once per asset root, not once per text per frame.
    static std::filesystem::path failedRoot;
    static bool failed = false;
    if (auto f = cached.lock()) return f;
    // A failure holds only for the root it happened under, so changing the asset root allows
    // another attempt.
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
    int total = 0;
    std::string piece;
    // Adds up the widths of the runs, each measured by the font that will draw it; a run that
    // cannot be measured adds nothing. The piece is copied into a string because SDL_ttf needs a
    // terminated one, which a slice of a view is not.
    for (const Run& run : _impl->SplitRuns(pixelSize, text)) {
        TTF_Font* font = _impl->RunFont(run.FontIndex, pixelSize);
        piece.assign(text.substr(run.Begin, run.End - run.Begin));
        int w = 0, h = 0;
        if (font && TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

std::u32string Font::MissingGlyphs(std::string_view text) const {
    std::u32string missing;
    constexpr int kProbeSize = 32;
    TTF_Font* own = _impl->At(kProbeSize);
    if (!own) return missing;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = DecodeUtf8(text, i);
        // Control characters such as line feeds are not reported, and a character already in the
        // result is not looked up in the fallbacks again.
        if (c < 0x20 || TTF_GlyphIsProvided32(own, c) || missing.find(c) != std::u32string::npos) continue;
        bool found = false;
        for (const auto& fallback : _impl->LoadFallbacks()) {
            TTF_Font* other = fallback->_impl->At(kProbeSize);
            if (other && TTF_GlyphIsProvided32(other, c)) {
                found = true;
                break;
            }
        }
        if (!found) missing += c;
    }
    return missing;
}

namespace {

// The rendered pixels of one run as straight RGBA rows; false when the font cannot draw it.
bool RenderRun(TTF_Font* font, const std::string& piece, TextPixels& out) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order, which
    // is the layout TextPixels promises.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.Width = rgba->w;
    out.Height = rgba->h;
    out.Rgba.resize(static_cast<size_t>(out.Width) * out.Height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width × 4, while the output
    // rows are packed without padding.
    for (int y = 0; y < out.Height; ++y)
        std::memcpy(out.Rgba.data() + static_cast<size_t>(y) * out.Width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.Width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

// The pointer leads into the cache: it stays valid until enough other lines have been rendered to
// push this one out, or the font is destroyed. Failures are not cached, so the next call tries
// again.
const TextPixels* Font::RenderLine(int pixelSize, std::string_view text) const {
    if (text.empty()) return nullptr;
    LineKey key{this, pixelSize, std::string(text)};
    if (auto it = _impl->Index.find(key); it != _impl->Index.end()) {
        // Splicing relinks the node without copying it, so the iterators in Index and pointers
        // handed out earlier stay valid.
        _impl->Lru.splice(_impl->Lru.begin(), _impl->Lru, it->second);
        return &it->second->second;
    }
    TTF_Font* f = _impl->At(pixelSize);
    if (!f) return nullptr;
    TextPixels px;
    // A copy, because SplitRuns returns its scratch vector.
    const std::vector<Run> runs = _impl->SplitRuns(pixelSize, text);
    if (runs.size() == 1 && runs.front().FontIndex == 0) {
        if (!RenderRun(f, key.Text, px)) return nullptr;
    } else {
        // Each run drawn by its font, side by side on this font's baseline, in a line of this
        // font's height: a fallback's taller ascent or descent is cut at the line's edges.
        std::vector<TextPixels> pieces(runs.size());
        std::vector<int> tops(runs.size(), 0);
        int width = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            TTF_Font* font = _impl->RunFont(runs[r].FontIndex, pixelSize);
            if (font) RenderRun(font, key.Text.substr(runs[r].Begin, runs[r].End - runs[r].Begin), pieces[r]);
            // The row where a piece starts so that baselines meet. If this font's ascent is 24 and
            // the fallback's is 29, the top is -5 and the piece's first five rows are skipped
            // below. A piece that failed to render has no width and takes up no room.
            tops[r] = font ? TTF_FontAscent(f) - TTF_FontAscent(font) : 0;
            width += pieces[r].Width;
        }
        px.Width = width;
        px.Height = TTF_FontHeight(f);
        if (px.Width <= 0 || px.Height <= 0) return nullptr;
        // Starts fully transparent, so rows that a shorter piece does not reach stay empty.
        px.Rgba.assign(static_cast<size_t>(px.Width) * px.Height * 4, 0);
        int x = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const TextPixels& piece = pieces[r];
            for (int y = 0; y < piece.Height; ++y) {
                const int row = tops[r] + y;
                if (row < 0 || row >= px.Height) continue;
                std::memcpy(px.Rgba.data() + (static_cast<size_t>(row) * px.Width + x) * 4,
                            piece.Rgba.data() + static_cast<size_t>(y) * piece.Width * 4,
                            static_cast<size_t>(piece.Width) * 4);
            }
            x += piece.Width;
        }
    }
    _impl->Lru.emplace_front(key, std::move(px));
    _impl->Index[key] = _impl->Lru.begin();
    if (_impl->Lru.size() > kLineCacheSize) {
        // The index entry goes first, because its key is read from the list node that is removed
        // next.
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
            // A file outside the asset root has a relative path that starts with "..", or none at
            // all: from /app/assets to /usr/share/fonts/A.ttf it begins "../../usr". Such a font
            // came from the system, and the log names the file used.
            const std::filesystem::path inRoot = file.lexically_relative(Resources::Root());
            if (inRoot.empty() || *inRoot.begin() == "..")
                Log::Info("Font: '" + std::string(resourcePath) + "' is the system's '" + file.string() +
                          "'");
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            std::shared_ptr<Font> font = FromBytes(std::move(bytes), resourcePath);
            // Only fonts that come through this loader get fallbacks; one made directly with
            // FromBytes has an empty list and draws everything itself.
            if (font) font->_impl->FallbackPaths = FallbacksOf(resourcePath);
            return font;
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
