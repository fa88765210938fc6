// UI templates from JSON: every widget's fields and references load, and instantiating a template
// twice gives two independent widgets wired to their own parts.

#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine::Test {
namespace {

// Builds live widgets from one JSON template and checks their fields, layout and references
// against it. Each "ref" is a path from the template's root, such as "Sld_Volume/Fill", and has to
// resolve inside the clone that holds it. Both tests parse the same text and instantiate it under
// the fixture's canvas, then run a frame before they read positions. The expected numbers are
// worked out from the anchors, offsets and sizes written here, so a change to the template needs a
// matching change in the tests.
const char* kTemplate = R"({
  "name": "SettingUI", "transform": {"type": "Engine.RectTransform", "fields": {
     "AnchorMin": [0, 0], "AnchorMax": [1, 1], "OffsetMin": [10, 20], "OffsetMax": [-10, -20]}},
  "components": [{"type": "Engine.CanvasGroup", "fields": {"Alpha": 0.5, "BlocksRaycasts": false}}],
  "children": [
    {"name": "Btn_Close", "transform": {"type": "Engine.RectTransform", "fields": {
       "AnchorMin": [1, 1], "AnchorMax": [1, 1], "Pivot": [1, 1], "AnchoredPosition": [-5, -5], "SizeDelta": [80, 40]}},
     "components": [{"type": "Engine.Image", "fields": {"Sprite": "Image/UI/white", "Type": "Filled",
                                                        "FillMethod": "Vertical", "FillAmount": 0.25, "RaycastTarget": false}},
                    {"type": "Engine.Button", "fields": {"Interactable": false, "PressedColor": [0.1, 0.2, 0.3, 1],
                                                         "TargetGraphic": {"ref": "Btn_Close"}}}]},
    {"name": "Txt_Title", "transform": {"type": "Engine.RectTransform"},
     "components": [{"type": "Engine.Text", "fields": {"Text": "Settings", "FontSize": 48, "Alignment": "LowerRight",
                                                       "Font": "Fonts/Quicksand-Bold", "Color": "#ff0000ff"}},
                    {"type": "Engine.Outline", "fields": {"EffectDistance": [2, -2]}}]},
    {"name": "Sld_Volume", "transform": {"type": "Engine.RectTransform"},
     "components": [{"type": "Engine.Slider", "fields": {"Value": 7, "MaxValue": 10, "WholeNumbers": true,
                                                         "Direction": "BottomToTop", "FillRect": {"ref": "Sld_Volume/Fill"}}}],
     "children": [{"name": "Fill", "transform": {"type": "Engine.RectTransform"}}]},
    {"name": "Tog_Sound", "transform": {"type": "Engine.RectTransform"},
     "components": [{"type": "Engine.Toggle", "fields": {"IsOn": false, "Graphic": {"ref": "Tog_Sound/Check"}}}],
     "children": [{"name": "Check", "transform": {"type": "Engine.RectTransform"},
                   "components": [{"type": "Engine.NonDrawingGraphic"}]}]},
    {"name": "List", "transform": {"type": "Engine.RectTransform"},
     "components": [{"type": "Engine.ScrollView", "fields": {"Content": {"ref": "List/Content"}, "Horizontal": false,
                                                             "MovementType": "Clamped", "Inertia": false}}],
     "children": [{"name": "Content", "transform": {"type": "Engine.RectTransform"}}]}
  ]
})";

class ContentTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The template names a sprite and a font, and both are checked for being non-null, so the
        // root has to be the directory that holds them.
        Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    }
};

TEST_F(ContentTest, TemplateLoadsEveryWidgetAndEachCloneIsWiredToItself) {
    // Opened before the parse, so it also catches errors logged while the template is read and
    // instantiated.
    LogCapture log;
    TemplateAsset asset(Json::parse(kTemplate), "SettingUI.prefab.json");
    SceneObject* a = Instantiate(asset, &canvas->GetTransform());
    // Made before any check, so a reference that leaks from one clone to the other has somewhere
    // wrong to point.
    SceneObject* b = Instantiate(asset, &canvas->GetTransform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Comparing with an empty list, rather than testing for emptiness, prints the messages when
    // the check fails.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    Frame();

    auto& root = Rt(a);
    EXPECT_EQ(root.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(root.OffsetMax(), glm::vec2(-10, -20));
    const Rect w = root.WorldRect();
    // The root stretches over its parent and is inset on both sides: 10 + 10 = 20 across and 20 +
    // 20 = 40 in height.
    EXPECT_NEAR(w.Width, kW - 20.0f, 1e-3f);
    EXPECT_NEAR(w.Height, kH - 40.0f, 1e-3f);

    auto* close = a->GetTransform().Find("Btn_Close")->GetSceneObject().GetComponent<Button>();
    auto* image = close->GetSceneObject().GetComponent<Image>();
    EXPECT_FALSE(close->Interactable());
    EXPECT_EQ(close->PressedColor, Color(0.1f, 0.2f, 0.3f, 1));
    // The reference names an object, while the field holds a graphic: it resolves to the Image on
    // that same object.
    EXPECT_EQ(close->TargetGraphic.Get(), image);
    EXPECT_EQ(image->Type, EImageType::Filled);
    EXPECT_EQ(image->FillMethod, EFillMethod::Vertical);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(image->RaycastTarget());
    ASSERT_NE(image->GetSprite(), nullptr);
    const Rect cw = Rt(&close->GetSceneObject()).WorldRect();
    // Anchor and pivot are both the top-right corner, so the offset of -5 is the gap between the
    // two right edges.
    EXPECT_NEAR(cw.XMax(), w.XMax() - 5.0f, 1e-3f);
    EXPECT_NEAR(cw.Width, 80.0f, 1e-3f);

    auto* title = a->GetTransform().Find("Txt_Title")->GetSceneObject().GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Settings");
    EXPECT_EQ(title->FontSize, 48);
    EXPECT_EQ(title->Alignment, ETextAnchor::LowerRight);
    EXPECT_NE(title->FontAsset, nullptr);
    EXPECT_EQ(title->GetColor(), Color(1, 0, 0, 1));

    auto* slider = a->GetTransform().Find("Sld_Volume")->GetSceneObject().GetComponent<Slider>();
    // The JSON lists Value before MaxValue. If the value were clamped for good when it is set,
    // against a range not yet loaded, 7 could be lost.
    EXPECT_EQ(slider->Value(), 7.0f) << "set before its range, kept once the range allows it";
    EXPECT_EQ(slider->Direction, ESliderDirection::BottomToTop);
    EXPECT_EQ(slider->FillRect.Get(), a->GetTransform().Find("Sld_Volume/Fill"));

    auto* toggle = a->GetTransform().Find("Tog_Sound")->GetSceneObject().GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    ASSERT_NE(toggle->CheckGraphic.Get(), nullptr);
    // An unticked toggle hides its check mark by setting the graphic's alpha multiplier to 0.
    EXPECT_EQ(toggle->CheckGraphic->AlphaMultiplier(), 0.0f);

    auto* list = a->GetTransform().Find("List")->GetSceneObject().GetComponent<ScrollView>();
    EXPECT_EQ(list->MovementType, EMovementType::Clamped);
    EXPECT_FALSE(list->Horizontal);
    EXPECT_EQ(list->Content.Get(), a->GetTransform().Find("List/Content"));

    // The second clone's references point into the second clone.
    auto* slider2 = b->GetTransform().Find("Sld_Volume")->GetSceneObject().GetComponent<Slider>();
    // Looked up from b: a reference still pointing at the first clone's Fill has the same name but
    // is another object, and fails here.
    EXPECT_EQ(slider2->FillRect.Get(), b->GetTransform().Find("Sld_Volume/Fill"));
    // And a clone of a live clone copies every registered UI field.
    SceneObject* c = Instantiate(*a, &canvas->GetTransform());
    Frame();
    EXPECT_EQ(Rt(c).OffsetMin(), glm::vec2(10, 20));
    auto* slider3 = c->GetTransform().Find("Sld_Volume")->GetSceneObject().GetComponent<Slider>();
    EXPECT_EQ(slider3->Value(), 7.0f);
    // The source this time is a live object whose reference already points at a real Fill, so
    // cloning has to redirect it to the copy's own child.
    EXPECT_EQ(slider3->FillRect.Get(), c->GetTransform().Find("Sld_Volume/Fill"));
}

TEST_F(ContentTest, LocatorGivesTheScreenCentreOfANode) {
    TemplateAsset asset(Json::parse(kTemplate), "SettingUI.prefab.json");
    SceneObject* a = Instantiate(asset, &canvas->GetTransform());
    // LocateNode finds nodes by a path of names, so the clone's name is set to the one used below.
    a->SetName("SettingUI");
    Frame();
    const auto at = UISystem::Instance().LocateNode("/Canvas/SettingUI/Btn_Close");
    ASSERT_TRUE(at.has_value());
    // From the right edge of the screen: 10 for the root's inset, 5 for the button's offset and 40
    // for half its width of 80.
    EXPECT_NEAR(at->x, kW - 10.0f - 5.0f - 40.0f, 1e-3f);
    // The same from the top: 20 for the inset, 5 for the offset and 20 for half the height of 40.
    // Subtracting from kH means that y counts upwards.
    EXPECT_NEAR(at->y, kH - 20.0f - 5.0f - 20.0f, 1e-3f);
    EXPECT_FALSE(UISystem::Instance().LocateNode("/Canvas/SettingUI/Missing").has_value());
    // Only the root is switched off. The button below it can no longer be located either, although
    // its own state was not touched.
    a->SetActive(false);
    EXPECT_FALSE(UISystem::Instance().LocateNode("/Canvas/SettingUI/Btn_Close").has_value());
}

}  // namespace
}  // namespace Engine::Test
