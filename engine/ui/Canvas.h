#pragma once
// A canvas: the root of a drawn UI tree. A canvas with no canvas above it is a screen canvas: it
// covers the screen, and it scales its content from a reference resolution (1920×1080 by
// default) so that layouts made for that size fit any window. Below a screen canvas, world space
// is screen pixels with the origin bottom-left, y up.
//
// Scaling (ScaleMode ScaleWithScreenSize): the factor blends the width ratio and the height ratio
// of the screen to the reference, logarithmically, by MatchWidthOrHeight: 0 matches width (the
// layout's width always fills the screen), 1 matches height, 0.5 a balance. A window of the
// reference's aspect gets the same factor whatever the match. ConstantPixelSize uses ScaleFactor.
// MinLayoutSize, when set, is the least room (in reference units) the layout is given: where the
// blended factor would leave the canvas narrower or shorter than that (a window far narrower or
// flatter than the reference, such as a portrait phone), the factor shrinks until it fits, so the
// largest panels stay whole on the screen. Shapes that leave that much room keep the blend.
//
// Drawing: screen canvases draw in ascending SortingOrder (ties: the order they were enabled);
// inside a canvas, nodes draw in hierarchy order, parents before children, siblings in order, so
// later siblings draw on top. A nested canvas draws in its place in that order, unless it sets
// OverrideSorting: then it draws among the screen canvases by its own SortingOrder. Each view is
// a nested canvas of its own.
//
// Pointer input reaches a canvas's graphics only when the canvas has a GraphicRaycaster.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

enum class EUIScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    EUIScaleMode ScaleMode = EUIScaleMode::ScaleWithScreenSize;
    float ScaleFactor = 1.0f;  // ConstantPixelSize only
    glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    float MatchWidthOrHeight = 0.0f;
    glm::vec2 MinLayoutSize{0.0f, 0.0f};  // 0 on an axis: no floor on that axis
    int SortingOrder = 0;
    bool OverrideSorting = false;

    // No canvas above it.
    bool IsRootCanvas() const;
    // The canvas this one sits in; nullptr for a root.
    Canvas* ParentCanvas() const;
    // The scale factor last applied (root canvases) or the root's (nested ones).
    float CurrentScale() const;
    // The factor for a screen of that many pixels.
    float ComputeScale(glm::vec2 screen) const;
    // Root canvases: covers the screen and scales itself. Called by the UI system.
    void FitScreen(glm::vec2 screen);

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    uint64_t EnableSerial() const { return _serial; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    float _appliedScale = 1.0f;
    uint64_t _serial = 0;
};

// Lets the pointer reach the graphics of the canvas on the same node.
class GraphicRaycaster : public Component {
public:
    bool IgnoreReversedGraphics = true;
};

// Clips the drawing and the pointer hits of everything below its node to its rectangle.
class RectMask2D : public Component {};

}  // namespace Engine
