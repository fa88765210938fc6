#pragma once
// Pieces the content reader shares between its files: value parsing, scene building and
// instantiation. Not part of the engine's public surface.

#include <cstddef>
#include <string>

#include "engine/core/Serialization.h"

namespace Engine::detail {

// A short form of a JSON value for error lines (at most 60 characters).
std::string DescribeJson(const Json& j);
// An array of minCount..maxCount numbers into `out`; `got` is how many were read.
bool ParseFloats(const Json& j, float* out, size_t minCount, size_t maxCount, size_t& got);
// Builds a template's object tree under `parent` and resolves its references; content errors are
// logged against the template's file. The caller brackets it in a world construction.
SceneObject* BuildTemplateTree(const TemplateAsset& asset, Transform* parent);

}  // namespace Engine::detail
