// Gradient over a widget mesh and UIText's gray look.

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/Gradient.h"
#include "game/ui/widgets/UIText.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

// kTop and kBottom differ in every channel, alpha included, so swapped ends or an alpha left at
// white's 1 would fail the comparisons below.
constexpr Engine::Color kTop{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Engine::Color kBottom{0.0f, 0.2f, 0.6f, 0.5f};
constexpr Engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Engine::Color kGray{0.5f, 0.5f, 0.5f, 1.0f};

// Compares channel by channel with a small tolerance, because blended colours are computed in
// floats. The label tells the cases apart: every failure is reported from these same four lines,
// whichever vertex or step called them.
void ExpectColor(const Engine::Color& got, const Engine::Color& want, const char* what) {
    EXPECT_NEAR(got.R, want.R, 1e-5f) << what;
    EXPECT_NEAR(got.G, want.G, 1e-5f) << what;
    EXPECT_NEAR(got.B, want.B, 1e-5f) << what;
    EXPECT_NEAR(got.A, want.A, 1e-5f) << what;
}

class LookWidgetTest : public GameUITestBase {
protected:
    // The node gets a RectTransform at creation, which is what makes the downcast on the next line
    // valid. It hangs under the top layer.
    Engine::SceneObject* MakeNode(const char* name, glm::vec2 size) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name, &top->GetTransform(),
                                                             std::make_unique<Engine::RectTransform>());
        static_cast<Engine::RectTransform&>(o->GetTransform()).SetSizeDelta(size);
        return o;
    }
};

TEST_F(LookWidgetTest, GradientColoursBottomVerticesBottomColourAndTopOnesTopColour) {
    Engine::SceneObject* o = MakeNode("Panel", {100, 60});
    auto* image = o->AddComponent<Engine::Image>();
    auto* gradient = o->AddComponent<Gradient>();
    gradient->topColor = kTop;
    gradient->bottomColor = kBottom;
    Engine::UIMesh mesh;
    // ModifyMesh is not called here: the colours checked below show that building the image's mesh
    // also runs the Gradient sitting on the same node.
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    for (const Engine::UIVertex& v : mesh.Vertices)
        ExpectColor(v.Tint, v.Position.y > 0.0f ? kTop : kBottom, v.Position.y > 0.0f ? "top" : "bottom");

    // Along x: left is the bottom colour, right the top one; a vertex in between is blended.
    gradient->horizontal = true;
    // The quad spans x from -50 to 50, and the extra vertex at x = 0 lies (0 + 50) / 100 = 0.5 of
    // the way across. Both conditions in the loop skip it, so it gets its own check after the
    // loop. It was added last, hence back().
    Engine::UIMesh wide;
    wide.AddQuad(Engine::Rect(-50, -30, 100, 60), Engine::Rect(0, 0, 1, 1), Engine::Color::White());
    wide.AddVertex({0.0f, 0.0f}, {0.5f, 0.5f}, Engine::Color::White());
    gradient->ModifyMesh(wide);
    for (const Engine::UIVertex& v : wide.Vertices) {
        if (v.Position.x < 0.0f) ExpectColor(v.Tint, kBottom, "left");
        if (v.Position.x > 0.0f) ExpectColor(v.Tint, kTop, "right");
    }
    // Halfway between the two ends is (0.5, 0.5, 0.4, 0.75); alpha is blended along with the
    // colour.
    ExpectColor(wide.Vertices.back().Tint, Engine::Color::Lerp(kBottom, kTop, 0.5f), "middle");
}

TEST_F(LookWidgetTest, GradientOverAFlatMeshTakesTheBlendHalfway) {
    // A gradient on the stack, attached to no node: ModifyMesh needs only the colours and the mesh
    // it is given.
    Gradient gradient;
    gradient.topColor = kTop;
    gradient.bottomColor = kBottom;
    // Both vertices have y = 5, so the mesh has no height and a position divided by the height
    // would be 0 / 0. The expected blend factor is 0.5 for each vertex. Their different x does not
    // matter while the gradient is vertical.
    Engine::UIMesh line;
    line.AddVertex({-10.0f, 5.0f}, {}, Engine::Color::White());
    line.AddVertex({10.0f, 5.0f}, {}, Engine::Color::White());
    gradient.ModifyMesh(line);
    for (const Engine::UIVertex& v : line.Vertices)
        ExpectColor(v.Tint, Engine::Color::Lerp(kBottom, kTop, 0.5f), "flat");

    Engine::UIMesh empty;
    gradient.ModifyMesh(empty);  // nothing to colour, nothing to divide
    EXPECT_TRUE(empty.Vertices.empty());
}

TEST_F(LookWidgetTest, UngrayingBringsBackTheColoursTheTextHadBeforeGraying) {
    Engine::SceneObject* o = MakeNode("Label", {200, 40});
    // The label stays inactive until the outline and both colours are in place, so they are all
    // there when it is activated.
    o->SetActive(false);
    auto* text = o->AddComponent<UIText>();
    auto* outline = o->AddComponent<Engine::Outline>();
    outline->EffectColor = kBlue;
    text->colorGray = kGray;
    text->SetColor(kRed);
    o->SetActive(true);
    ASSERT_TRUE(text->HasOutline());
    EXPECT_FALSE(text->IsGray());

    text->SetGray(true);
    text->SetGray(true);  // a second request must not take the gray as the colour to return to
    ExpectColor(text->GetColor(), kGray, "grayed text");
    // While gray, the text keeps two colours: GetColor gives the one on display, colorNormal the
    // one to go back to.
    ExpectColor(text->colorNormal(), kRed, "normal while gray");
    text->SetGray(false);
    ExpectColor(text->GetColor(), kRed, "text back");
    ExpectColor(outline->EffectColor, kBlue, "outline back");

    // A colour set while gray is the one it returns to.
    text->SetGray(true);
    // Changes only the remembered colour. The display stays gray until SetGray(false) applies the
    // new one.
    text->SetColorNormal(Engine::Color::White());
    ExpectColor(text->GetColor(), kGray, "still gray");
    text->SetGray(false);
    ExpectColor(text->GetColor(), Engine::Color::White(), "new normal");

    // A colour changed by code between two grayings is the one the second un-gray restores.
    text->SetColor(kBlue);
    // Graying takes the current colour afresh. Had it kept the white remembered from the step
    // before, the text would come back white instead of blue.
    text->SetGray(true);
    text->SetGray(false);
    ExpectColor(text->GetColor(), kBlue, "changed before graying");
}

}  // namespace
}  // namespace GameUITest
