#pragma once
// Loads content by resource path: a path relative to the asset root without its extension
// ("Prefabs/UI/MenuUI", "Config/LevelData"). A path that is absolute, contains "..", or leaves the
// root (through a link, say) is refused with an error; content never reaches outside the root.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        std::string_view resourcePath)>;
    // Where a kind of asset may be found when the content has no file for it (a font the system
    // has installed, say): the file, or nothing. Only the content's own files are checked against
    // the root; a locator answers from a place of its own that content cannot name.
    using Locator = std::function<std::optional<std::filesystem::path>(std::string_view resourcePath)>;

    // The asset root: `overrideDir` when given, else "assets" next to the executable, else
    // "../share/gobble/assets" next to it, else `sourceFallback`. Returns false (and logs one
    // error) when none exists.
    static bool FindRoot(const std::string& overrideDir, const std::filesystem::path& executable,
                         const std::string& sourceFallback);
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // Checks a resource path; logs "Resources: refused path '<p>': <why>" and returns false when bad.
    static bool IsSafePath(std::string_view resourcePath);
    // Finds the file for a resource path, trying each extension in order (".png", ".prefab.json", ...);
    // with no extensions given, any file whose name up to its first '.' matches.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                        const std::vector<std::string>& extensions = {});

    static std::optional<std::string> LoadText(std::string_view resourcePath,
                                               const std::vector<std::string>& extensions = {".json", ".txt",
                                                                                             ".bytes"});
    static std::optional<std::vector<unsigned char>> LoadBytes(
        std::string_view resourcePath, const std::vector<std::string>& extensions = {});

    // Asset kinds register how they load: the file extensions to try, the loader, and where to
    // look when the content lacks the file (optional).
    template <class T>
    static void RegisterLoader(const std::vector<std::string>& extensions, const Loader& loader,
                               const Locator& locate = {}) {
        RegisterLoaderImpl(std::type_index(typeid(T)), T::AssetTypeName(), extensions, loader, locate);
    }

    // Loads (or returns the cached) asset of kind T; nullptr with an error line when missing. A
    // path that failed is not tried again, nor reported again, until it is released: every copy
    // of a template that names a missing file would otherwise repeat the same line.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        return std::dynamic_pointer_cast<T>(LoadImpl(std::type_index(typeid(T)), resourcePath));
    }
    // Loads by kind name ("Sprite"), as content references name their asset kind.
    static std::shared_ptr<Asset> LoadByKind(std::string_view kind, std::string_view resourcePath);
    // True when a file exists for the path and kind, without logging.
    template <class T>
    static bool Exists(std::string_view resourcePath) {
        return ExistsImpl(std::type_index(typeid(T)), resourcePath);
    }

    // True when loading this path as this kind failed before (and was reported then).
    static bool HasFailed(std::string_view kind, std::string_view resourcePath);
    // True the first time a content fault with this key is met since the content was last
    // released: loaders report a fault shared by many objects (an unknown layer) once.
    static bool FirstReport(const std::string& key);

    // Drops the cache's reference (and what failed); holders keep theirs.
    static void Release(std::string_view resourcePath);
    static void ReleaseAll();

private:
    static void RegisterLoaderImpl(std::type_index type, std::string kind,
                                   std::vector<std::string> extensions, Loader loader, Locator locate);
    static std::shared_ptr<Asset> LoadImpl(std::type_index type, std::string_view resourcePath);
    static bool ExistsImpl(std::type_index type, std::string_view resourcePath);
};

}  // namespace Engine
