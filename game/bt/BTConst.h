#pragma once
// Constants of the behaviour-tree engine and its editor.

#include <cstdint>
#include <glm/vec2.hpp>

namespace BT {

struct BTConst {
    static constexpr uint32_t RootNodeID = 1;
    // Field lookup used when writing node fields: instance fields, public and non-public.
    static constexpr int GetFieldFlags = 52;
    static constexpr const char* GlobalVariablesPath_Load = "GlobalBlackboard";
    static constexpr const char* GlobalVariablesPath_Save = "Assets/BT/Resources/GlobalBlackboard.asset";
    // Editor: where tree assets are saved, node box size, left panel width, placement offset.
    static constexpr const char* TreePath = "Assets/Resources";
    static constexpr glm::vec2 TreeNodeSize{120.0f, 100.0f};
    static constexpr float LeftPanelWidth = 300.0f;
    static constexpr float TreeNodePosFixOffset = 50.0f;
};

// Editor mouse buttons.
enum class MouseButtonID : int32_t {
    Left = 0,
    Right = 1,
};

}  // namespace BT
