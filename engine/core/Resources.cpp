/*
 * Turns relative resource paths into files under one asset root and loads them into shared, cached
 * assets. The root has to be set by FindRoot or SetRoot first, as nothing resolves without one. A
 * typed load goes from the cache to Resolve, then to the loader's own locator, and then to the
 * loader, whose result is cached by type and path. Failures are remembered with the state of their
 * file, so a broken asset asked for every frame is neither read nor reported again until that file
 * changes. Text and byte loads share only the path checks and read the disk each time.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

// What is known about one asset type. Kind names it in messages and for LoadByKind, Extensions are
// tried in their order, and Locate, which may be empty, is asked only when none of them gave a
// file.
struct LoaderEntry {
    std::string Kind;
    std::vector<std::string> Extensions;
    Resources::Loader Load;
    Resources::Locator Locate;
};

// What a file was like when it was last tried: there or not, its time and size.
struct FileState {
    bool Exists = false;
    fs::file_time_type Time{};
    uintmax_t Size = 0;
    friend bool operator==(const FileState&, const FileState&) = default;
};

// No file, or one whose time cannot be read, gives the default state, so two misses in a row
// compare equal.
FileState StateOf(const std::optional<fs::path>& file) {
    FileState st;
    if (!file) return st;
    std::error_code ec;
    st.Time = fs::last_write_time(*file, ec);
    if (ec) return FileState{};
    st.Size = fs::file_size(*file, ec);
    st.Exists = !ec;
    return st;
}

struct ResourceState {
    fs::path Root;
    std::map<std::type_index, LoaderEntry> Loaders;
    // Keyed by type as well as path, since one path may be loaded as several kinds. Dropping an
    // entry leaves the asset alive for those who still hold it.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> Cache;
    // Paths that failed, with the state of their file then: tried again once the file changes.
    std::map<std::pair<std::type_index, std::string>, FileState> Failed;
    // Keys already passed to FirstReport.
    std::set<std::string> Reported;
};

ResourceState& State() {
    // The text loader goes in while the state is built, so TextAsset loads need no registration.
    static ResourceState state = [] {
        ResourceState s;
        s.Loaders.emplace(
            std::type_index(typeid(TextAsset)),
            LoaderEntry{TextAsset::AssetTypeName(),
                        {".json", ".txt", ".bytes"},
                        [](const fs::path& file, std::string_view) -> std::shared_ptr<Asset> {
                            std::string text;
                            std::string error;
                            if (!SafeFile::ReadAll(file, text, error, SafeFile::kMaxContentBytes)) {
                                // A loader has to log its own failure: LoadImpl adds no message
                                // when it gets nullptr.
                                Log::Error("Resources: " + error);
                                return nullptr;
                            }
                            return std::make_shared<TextAsset>(std::move(text));
                        },
                        {}});
        return s;
    }();
    return state;
}

// Compares whole path components, so "/data/assets2" does not count as under "/data/assets". It
// looks at the names alone, so links have to be resolved in both paths beforehand.
bool IsUnder(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), re = root.end();
    auto q = p.begin(), qe = p.end();
    for (; r != re; ++r, ++q) {
        if (r->empty()) continue;
        if (q == qe || *r != *q) return false;
    }
    return true;
}

}  // namespace

bool Resources::FindRoot(const std::string& overrideDir, const fs::path& executable,
                         const std::string& sourceFallback) {
    std::error_code ec;
    // An explicit folder decides alone: if it is wrong the search fails instead of quietly running
    // with other content.
    if (!overrideDir.empty()) {
        if (fs::is_directory(overrideDir, ec)) {
            SetRoot(overrideDir);
            return true;
        }
        Log::Error("asset root not found: '" + overrideDir + "' is not a folder (--assets)");
        return false;
    }
    std::vector<fs::path> candidates;
    if (!executable.empty()) {
        // Made absolute because the program may have been started by a relative path, whose parent
        // could be empty.
        const fs::path dir = fs::absolute(executable, ec).parent_path();
        candidates.push_back(dir / "assets");
        candidates.push_back(dir / ".." / "share" / "gobble" / "assets");
    }
    if (!sourceFallback.empty()) candidates.emplace_back(sourceFallback);
    // The first folder that exists wins, so assets next to the executable come before the shared
    // folder and the source tree.
    for (const auto& c : candidates) {
        if (fs::is_directory(c, ec)) {
            SetRoot(c);
            Log::Info("content from '" + Root().string() + "'");
            return true;
        }
    }
    Log::Error(
        "asset root not found: looked next to the executable and in the source tree; pass --assets DIR");
    return false;
}

void Resources::SetRoot(const fs::path& root) {
    std::error_code ec;
    // Links are resolved here because Resolve compares this root with fully resolved file paths; a
    // root reached through a link would otherwise refuse its own files.
    fs::path canon = fs::weakly_canonical(fs::absolute(root, ec), ec);
    State().Root = ec ? root : canon;
    // The same resource path may mean another file under the new root, so cached assets must not
    // answer for it.
    State().Cache.clear();
}

const fs::path& Resources::Root() { return State().Root; }

namespace {
// Why a resource path is refused, or nullptr when it is fine.
const char* RefusalReason(std::string_view resourcePath) {
    if (resourcePath.empty()) return "empty";
    // The colon test catches drive paths without a slash too, such as "C:maps".
    if (resourcePath.front() == '/' || resourcePath.front() == '\\' ||
        (resourcePath.size() > 1 && resourcePath[1] == ':'))
        return "absolute paths are not allowed";
    // A backslash separates folders on Windows but is an ordinary character elsewhere; refusing it
    // makes a path mean the same on every platform.
    if (resourcePath.find('\\') != std::string_view::npos) return "backslashes are not allowed";
    // System calls end a path at the NUL, so the file opened would not be the one that was
    // checked.
    if (resourcePath.find('\0') != std::string_view::npos) return "contains a NUL character";
    // Checked by component: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : fs::path(resourcePath))
        if (part == "..") return "'..' is not allowed";
    return nullptr;
}
}  // namespace

// Judges the text alone and never touches the disk; where links lead is checked in Resolve.
bool Resources::IsSafePath(std::string_view resourcePath) {
    if (const char* why = RefusalReason(resourcePath)) {
        Log::Error("Resources: refused path '" + std::string(resourcePath) + "': " + why);
        return false;
    }
    return true;
}

// With extensions, each is added to the path in turn and the first acceptable file wins. Without
// any, the exact name is tried first, then files in the same folder with that name plus some
// extension. The result is the path with links resolved.
std::optional<fs::path> Resources::Resolve(std::string_view resourcePath,
                                           const std::vector<std::string>& extensions) {
    if (!IsSafePath(resourcePath)) return std::nullopt;
    const fs::path& root = Root();
    if (root.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path base = root / fs::path(resourcePath);
    auto accept = [&](const fs::path& candidate, bool named = false) -> std::optional<fs::path> {
        if (!fs::is_regular_file(candidate, ec)) {
            // Something in the file's place that would block or is no file: said, not waited on.
            const std::string kind = SafeFile::NotAFile(candidate);
            // When searching without extensions a folder is no surprise: "maps" may be a folder
            // beside "maps.json", so it is passed over silently. With the extension spelled out, a
            // folder in the file's place is reported.
            if (!kind.empty() && (named || kind != "a folder"))
                Log::Error("Resources: '" + candidate.string() + "' is " + kind + ", not a file");
            return std::nullopt;
        }
        // A link inside the root may point anywhere; only files that really sit under it count.
        const fs::path canon = fs::weakly_canonical(candidate, ec);
        // Both sides are resolved by now, so a link to a file outside the root shows its real
        // place and fails here.
        if (ec || !IsUnder(root, canon)) {
            Log::Error("Resources: refused path '" + std::string(resourcePath) + "': leaves the asset root");
            return std::nullopt;
        }
        return canon;
    };
    if (extensions.empty()) {
        if (auto p = accept(base)) return p;
        const fs::path dir = base.parent_path();
        const std::string stem = base.filename().string();
        if (fs::is_directory(dir, ec)) {
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                const std::string name = entry.path().filename().string();
                // The character after the stem must be a dot: for "hero", "hero.png" matches but
                // "hero2.png" does not.
                if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
                    name[stem.size()] == '.')
                    if (auto p = accept(entry.path())) return p;
            }
        }
        return std::nullopt;
    }
    for (const auto& ext : extensions) {
        fs::path candidate = base;
        // Appends to the name and replaces nothing, so "level.1" with ".json" becomes
        // "level.1.json".
        candidate += ext;
        // A candidate that is turned down does not end the search; the next extension still gets
        // its turn.
        if (auto p = accept(candidate, true)) return p;
    }
    return std::nullopt;
}

// Nothing is cached or remembered as failed, so every call resolves and reads the file anew.
std::optional<std::string> Resources::LoadText(std::string_view resourcePath,
                                               const std::vector<std::string>& extensions) {
    auto file = Resolve(resourcePath, extensions);
    if (!file) return std::nullopt;
    std::string text;
    std::string error;
    if (!SafeFile::ReadAll(*file, text, error, SafeFile::kMaxContentBytes)) {
        Log::Error("Resources: " + error);
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view resourcePath,
                                                               const std::vector<std::string>& extensions) {
    auto file = Resolve(resourcePath, extensions);
    if (!file) return std::nullopt;
    std::string bytes;
    std::string error;
    if (!SafeFile::ReadAll(*file, bytes, error, SafeFile::kMaxContentBytes)) {
        Log::Error("Resources: " + error);
        return std::nullopt;
    }
    // The file is read into a string and then copied, so both copies are in memory for a moment.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Registering a type again replaces its loader, the built-in text loader included. Assets already
// cached stay as they are.
void Resources::RegisterLoaderImpl(std::type_index type, std::string kind,
                                   std::vector<std::string> extensions, Loader loader, Locator locate) {
    State().Loaders.insert_or_assign(
        type, LoaderEntry{std::move(kind), std::move(extensions), std::move(loader), std::move(locate)});
}

// Returns the cached asset, or loads and caches it; nullptr means a failure that was logged now or
// on an earlier try.
std::shared_ptr<Asset> Resources::LoadImpl(std::type_index type, std::string_view resourcePath) {
    ResourceState& s = State();
    auto key = std::make_pair(type, std::string(resourcePath));
    // A hit does not look at the disk, so an edited file is seen only after Release, ReleaseAll or
    // a new root.
    if (auto it = s.Cache.find(key); it != s.Cache.end()) return it->second;
    auto loader = s.Loaders.find(type);
    if (loader == s.Loaders.end()) {
        Log::Error("Resources: no loader for the kind of '" + std::string(resourcePath) + "'");
        return nullptr;
    }
    auto file = Resolve(resourcePath, loader->second.Extensions);
    // Asks again for the reason to tell a refused path from a missing file: a refused one must not
    // reach the locator, and is not recorded as failed.
    if (!file && RefusalReason(resourcePath)) return nullptr;  // Resolve said why
    if (!file && loader->second.Locate) file = loader->second.Locate(resourcePath);
    // Failed before and the file is as it was then: the same failure, already reported.
    const FileState now = StateOf(file);
    // A missing file has the default state, so it is reported once and then stays quiet until a
    // file appears. A broken one is tried again as soon as its time or size differs.
    if (auto it = s.Failed.find(key); it != s.Failed.end() && it->second == now) return nullptr;
    if (!file) {
        Log::Error("Resources: " + loader->second.Kind + " not found: '" + std::string(resourcePath) + "'");
        s.Failed.insert_or_assign(std::move(key), now);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loader->second.Load(*file, resourcePath);
    if (!asset) {  // the loader logged why, naming the file
        s.Failed.insert_or_assign(std::move(key), now);
        return nullptr;
    }
    // Forgotten only after a successful load, so HasFailed stays true while retries still fail.
    s.Failed.erase(key);
    asset->SetResourcePath(std::string(resourcePath));
    // The key is moved away here, so this has to stay the last use of it.
    s.Cache.emplace(std::move(key), asset);
    return asset;
}

// Only asks whether a file is there and does not load it, so a file with broken content still
// counts as existing.
bool Resources::ExistsImpl(std::type_index type, std::string_view resourcePath) {
    ResourceState& s = State();
    auto loader = s.Loaders.find(type);
    if (loader == s.Loaders.end() || resourcePath.empty() || resourcePath.front() == '/' ||
        resourcePath.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    for (const auto& ext : loader->second.Extensions) {
        fs::path candidate = Root() / fs::path(resourcePath);
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return true;
    }
    return loader->second.Locate && loader->second.Locate(resourcePath).has_value();
}

// Finds the type whose loader carries this kind name and goes on as a typed load, so both ways
// share the same cached asset and the same failures.
std::shared_ptr<Asset> Resources::LoadByKind(std::string_view kind, std::string_view resourcePath) {
    for (const auto& [type, entry] : State().Loaders)
        if (entry.Kind == kind) return LoadImpl(type, resourcePath);
    Log::Error("Resources: unknown asset kind '" + std::string(kind) + "' for '" + std::string(resourcePath) +
               "'");
    return nullptr;
}

// Tells how the last attempts went without touching the disk. A path that was never tried, or was
// refused for its form, gives false.
bool Resources::HasFailed(std::string_view kind, std::string_view resourcePath) {
    const ResourceState& s = State();
    for (const auto& entry : s.Failed) {
        if (entry.first.second != resourcePath) continue;
        // Failures are stored by type, so the kind name has to be looked up through the loader.
        const auto loader = s.Loaders.find(entry.first.first);
        if (loader != s.Loaders.end() && loader->second.Kind == kind) return true;
    }
    return false;
}

// True the first time a key is seen and false after that, until ReleaseAll forgets the keys.
bool Resources::FirstReport(const std::string& key) { return State().Reported.insert(key).second; }

// Drops the path for every type it was loaded as. Its failures go too, so the next load tries
// again and reports again even if the file is unchanged.
void Resources::Release(std::string_view resourcePath) {
    ResourceState& s = State();
    std::erase_if(s.Cache, [&](const auto& kv) { return kv.first.second == resourcePath; });
    std::erase_if(s.Failed, [&](const auto& kv) { return kv.first.second == resourcePath; });
}

// The root and the registered loaders stay, so loading can go on at once.
void Resources::ReleaseAll() {
    ResourceState& s = State();
    s.Cache.clear();
    s.Failed.clear();
    s.Reported.clear();
}

}  // namespace Engine
