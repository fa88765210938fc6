/*
 * Tells the type registry which UI components exist, what their bases are and under which names
 * their values are read and written. RegisterUITypes is the single entry point: it runs the four
 * group functions once, then adds the Font loader, the overlay drawers and the script node
 * locator. Types with a RegisterFields of their own are called from here; the rest are described
 * in place. The strings are the names content uses, so renaming one breaks content that mentions
 * it, while renaming a C++ member does not.
 */
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// Each value goes through its getter and setter, not straight to a member, so whatever a setter
// does also happens for values that come from content.
void RegisterRectTransform() {
    TypeRegistry::Register<RectTransform, Transform>("Engine.RectTransform")
        .Property<glm::vec2>("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property<glm::vec2>("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property<glm::vec2>("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property<glm::vec2>("AnchoredPosition", &RectTransform::AnchoredPosition,
                             &RectTransform::SetAnchoredPosition)
        .Property<glm::vec2>("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property<glm::vec2>("OffsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property<glm::vec2>("OffsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
}

void RegisterCanvas() {
    // The numbers are written by hand and have to stay equal to the values of the EUIScaleMode
    // enumerators.
    TypeRegistry::RegisterEnum<EUIScaleMode>("Engine.EUIScaleMode",
                                             {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    TypeRegistry::Register<Canvas, Component>("Engine.Canvas")
        .Field("ScaleMode", &Canvas::ScaleMode)
        .Field("ScaleFactor", &Canvas::ScaleFactor)
        .Field("ReferenceResolution", &Canvas::ReferenceResolution)
        .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight)
        .Field("MinLayoutSize", &Canvas::MinLayoutSize)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting);
    TypeRegistry::Register<GraphicRaycaster, Component>("Engine.GraphicRaycaster")
        .Field("IgnoreReversedGraphics", &GraphicRaycaster::IgnoreReversedGraphics);
    // Has no fields: UISystem uses only its presence, its enabled state and the rectangle of its
    // node.
    TypeRegistry::Register<RectMask2D, Component>("Engine.RectMask2D");
    // UISystem reads Alpha, BlocksRaycasts and IgnoreParentGroups afresh on each walk, so a
    // changed value takes effect at the next Refresh.
    TypeRegistry::Register<CanvasGroup, Component>("Engine.CanvasGroup")
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

// Bases are registered ahead of the types that name them: Graphic first, and BaseMeshEffect, then
// Shadow, then Outline. Keep to that when adding a type.
void RegisterGraphics() {
    Graphic::RegisterFields();
    TypeRegistry::Register<NonDrawingGraphic, Graphic>("Engine.NonDrawingGraphic");
    TypeRegistry::Register<BaseMeshEffect, Component>("Engine.BaseMeshEffect");
    TypeRegistry::Register<Shadow, BaseMeshEffect>("Engine.Shadow")
        .Field("EffectColor", &Shadow::EffectColor)
        .Field("EffectDistance", &Shadow::EffectDistance)
        .Field("UseGraphicAlpha", &Shadow::UseGraphicAlpha);
    TypeRegistry::Register<Outline, Shadow>("Engine.Outline");
    Image::RegisterFields();
    Text::RegisterFields();
}

void RegisterWidgets() {
    Selectable::RegisterFields();
    TypeRegistry::Register<Button, Selectable>("Engine.Button");
    // The content name "Graphic" maps to the member CheckGraphic. IsOn is written through the
    // setter that doesn't notify, so loading a toggle's state doesn't raise OnValueChanged.
    TypeRegistry::Register<Toggle, Selectable>("Engine.Toggle")
        .Field("Graphic", &Toggle::CheckGraphic)
        .Property<bool>("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
    Slider::RegisterFields();
    ScrollView::RegisterFields();
}

}  // namespace

void RegisterUITypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within the registration returns at once.
    done = true;
    RegisterRectTransform();
    RegisterCanvas();
    RegisterGraphics();
    RegisterWidgets();
    Font::RegisterLoader();
    UISystem::Instance().InstallOverlay();
    FocusNavigator::Current().InstallOverlay();
    // Looks the UI system up at each call, and a path that has no active UI node yields no
    // position.
    InputScript::SetNodeLocator([](std::string_view path) { return UISystem::Instance().LocateNode(path); });
}

}  // namespace Engine
