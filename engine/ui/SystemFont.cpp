#include "engine/ui/SystemFont.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#if GOBBLE_SYSTEM_FONTS
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#endif

namespace Engine {

namespace {

// A name taken from content reaches the font configuration only as a PostScript name (letters,
// digits, '-' and '_', which is all such names use), never as a pattern or a path.
[[maybe_unused]] bool IsPlainFontName(std::string_view name) {
    return !name.empty() && name.size() <= 63 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

[[maybe_unused]] bool IsFontFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    std::error_code ec;
    return (ext == ".ttf" || ext == ".otf") && std::filesystem::is_regular_file(file, ec);
}

bool gEnabled = true;

}  // namespace

void SetSystemFontLookupEnabled(bool on) { gEnabled = on; }

#if GOBBLE_SYSTEM_FONTS

bool SystemFontLookupAvailable() { return true; }

namespace {

std::optional<std::filesystem::path> LookUp(const std::string& name) {
    // A configuration of our own, dropped after the lookup, so nothing of it stays behind.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                 &FcConfigDestroy);
    if (!config) return std::nullopt;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_POSTSCRIPT_NAME, nullptr), &FcObjectSetDestroy);
    if (!pattern || !objects) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Listing, unlike matching, gives only fonts that have the name, never the nearest other font.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(config.get(), pattern.get(), objects.get()), &FcFontSetDestroy);
    if (!fonts) return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* ps = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch)
            continue;
        // The listing compares names loosely (case and spaces); the file must carry exactly this one.
        if (name != reinterpret_cast<const char*>(ps)) continue;
        const std::filesystem::path path(reinterpret_cast<const char*>(file));
        if (IsFontFile(path)) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindSystemFont(std::string_view postScriptName) {
    if (!gEnabled || !IsPlainFontName(postScriptName)) return std::nullopt;
    // Each name is looked up once (loading the font configuration takes milliseconds), the
    // answer kept, found or not: a font missing everywhere is asked for by every text that names
    // it. Fonts are loaded on the main thread only, like all content.
    static std::map<std::string, std::optional<std::filesystem::path>, std::less<>> answers;
    if (auto it = answers.find(postScriptName); it != answers.end()) return it->second;
    std::string name(postScriptName);
    auto file = LookUp(name);
    answers.emplace(std::move(name), file);
    return file;
}

#else

bool SystemFontLookupAvailable() { return false; }

std::optional<std::filesystem::path> FindSystemFont(std::string_view) { return std::nullopt; }

#endif

}  // namespace Engine
