#pragma once
// Base of loaded content (sprites, templates, tree assets, clips, ...). Assets are shared:
// Resources keeps one per path until it is released.

#include <string>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The resource path it was loaded from ("Prefabs/UI/MenuUI"); empty for assets made in code.
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string path) { _resourcePath = std::move(path); }

    static const char* AssetTypeName() { return "Asset"; }

private:
    std::string _resourcePath;
};

// A text asset: the raw contents of a data file (tables, tree assets, JSON).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }
    static const char* AssetTypeName() { return "TextAsset"; }

private:
    std::string _text;
};

}  // namespace Engine
