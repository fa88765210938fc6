#pragma once
// Named object layers (0..31). Layer 0 is "Default"; the others come from project settings.

#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int Count = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Back to only "Default".
    static void Reset();
};

}  // namespace Engine
