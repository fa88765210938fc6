/*
 * Builds the language list from a source chosen at compile time: environment variables on desktop
 * Linux, SDL's locale list elsewhere; duplicates are kept.
 */
#include "engine/platform/Locale.h"

#include <cstdlib>
#include <string_view>

#if !defined(__linux__) || defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <SDL.h>
#endif

namespace Engine {

namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read on the main thread
    // Unset becomes an empty view, so the fallbacks treat unset and set-but-empty alike. The view
    // points into the environment, not a copy.
    return v ? std::string_view(v) : std::string_view();
}

std::vector<std::string> FromEnvironment() {
    std::vector<std::string> out;
    std::string_view messages = Env("LC_ALL");
    if (messages.empty()) messages = Env("LC_MESSAGES");
    if (messages.empty()) messages = Env("LANG");
    // "C.UTF-8" counts as plain too, as does no locale at all; LANGUAGE is then ignored.
    const bool plain = messages.empty() || messages == "C" || messages == "POSIX" ||
                       messages.substr(0, 2) == "C." || messages.substr(0, 2) == "C@";
    if (!plain) {
        std::string_view list = Env("LANGUAGE");
        while (!list.empty()) {
            const size_t colon = list.find(':');
            // "de::fr" yields "de", then an empty entry that is skipped, then "fr", where npos
            // takes the rest.
            const std::string_view entry = list.substr(0, colon);
            if (!entry.empty()) out.emplace_back(entry);
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // A plain "C" is still returned, as the only entry.
    if (!messages.empty()) out.emplace_back(messages);
    return out;
}
#endif

}  // namespace

std::vector<std::string> Locale::PreferredLanguages() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    return FromEnvironment();
#else
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // An entry with a null language ends the array.
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string entry = l->language;
        if (l->country) entry += std::string("_") + l->country;
        out.push_back(std::move(entry));
    }
    // One call frees the whole list; its strings were copied above.
    SDL_free(list);
    return out;
#endif
}

}  // namespace Engine
