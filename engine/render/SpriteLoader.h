#pragma once
// Reads sprite files: PNG or SVG art with an optional "<name>.sprite.json" sidecar (see Sprite.h).

#include <filesystem>
#include <memory>

#include "engine/render/Sprite.h"

namespace Engine::SpriteLoader {

// Loads a sprite file; SVG art is rasterised at `rasterScale` texture pixels per sprite pixel
// (bounded by the texture limit). nullptr, with an error line naming the file, when unreadable.
std::shared_ptr<Sprite> Load(const std::filesystem::path& file, float rasterScale = 1.0f);
// Reads a sidecar into `desc`; a missing file is fine. Bad fields are logged (naming file and
// field) and keep their defaults; returns false when anything was wrong.
bool ReadSidecar(const std::filesystem::path& file, SpriteDesc& desc, bool& smooth);
// Registers the "Sprite" asset kind with Resources.
void Register();

}  // namespace Engine::SpriteLoader
