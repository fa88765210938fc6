// The larger text options keep every screen in order at 1280×720, in both languages: each text
// drawn stays on the screen, clear of the icon beside it in its button, and clear of the other
// texts of its view, by a few pixels at least. Narrow and small windows (a tall desktop window, a
// portrait phone, the smallest window the game opens) keep every screen whole too: its texts and
// its panels stay inside the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowFit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/core/Enums.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/screens/ControlsUI.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/LevelUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/PausedUI.h"
#include "game/screens/SettingUI.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "tests/support/FullGame.h"

namespace {

struct Drawn {
    std::string Path;
    Engine::Rect Screen;
};

Engine::Rect ScreenRect(const Engine::Transform& t, const Engine::Rect& local) {
    const glm::vec3 a = t.TransformPoint({local.X, local.Y, 0.0f});
    const glm::vec3 b = t.TransformPoint({local.XMax(), local.YMax(), 0.0f});
    return Engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Closer than `gap` pixels (glyphs that touch read as one blot once their outlines are drawn).
bool Overlap(const Engine::Rect& a, const Engine::Rect& b, float gap) {
    return a.X - gap < b.XMax() && b.X - gap < a.XMax() && a.Y - gap < b.YMax() && b.Y - gap < a.YMax();
}
constexpr float kGap = 6.0f;  // at 1280×720; it shrinks with the UI on smaller screens
constexpr float kScaleAt720p = 2.0f / 3.0f;

struct Shape {
    int W, H;
};

class LargerTextLayoutTest : public Gobble::Test::FullGame {
protected:
    Shape _shape{1280, 720};

    void LaunchIn(const std::string& settings, bool autoplay = false) {
        Launch(settings, autoplay);
        if (_shape.W != 1280 || _shape.H != 720)
            Engine::RenderSystem::Installed()->Device()->ResizeOffscreen(_shape.W, _shape.H);
    }

    // The components of type T under the view `name`; none while the view is not showing.
    template <class T>
    static std::vector<T*> InView(std::string_view name) {
        std::vector<T*> found;
        Engine::SceneObject* view = UIManager::Instance().GetViewObject(name);
        if (view && view->ActiveInHierarchy()) view->GetComponentsInChildren(found);
        return found;
    }

    // The panels and pictures of the view `name` (screen pixels); backdrops stretched across the
    // canvas are left out: they cover the screen at any shape by design.
    static std::vector<Drawn> ImagesOf(std::string_view name) {
        std::vector<Drawn> out;
        for (Engine::Image* img : InView<Engine::Image>(name)) {
            auto* rt = dynamic_cast<Engine::RectTransform*>(&img->GetTransform());
            if (!img->IsActiveAndEnabled() || !rt || rt->AnchorMin().x != rt->AnchorMax().x) continue;
            const Engine::Rect r = rt->WorldRect();
            if (r.Width >= 1.0f && r.Height >= 1.0f) out.push_back({img->GetSceneObject().Path(), r});
        }
        return out;
    }

    // Every text drawn now in the view `name`.
    static std::vector<Drawn> TextsOf(std::string_view name) {
        std::vector<Drawn> out;
        for (Engine::Text* t : InView<Engine::Text>(name))
            if (t->IsActiveAndEnabled() && !t->GetText().empty() && t->DrawnRect().Width > 0.0f) {
                const Engine::Rect r = ScreenRect(t->GetTransform(), t->DrawnRect());
                // A panel scaled away (an offer not made yet) shows nothing.
                if (r.Width >= 1.0f && r.Height >= 1.0f) out.push_back({t->GetSceneObject().Path(), r});
            }
        return out;
    }

    void ExpectInOrder(const std::string& screen) {
        Frames(1);
        // A headless run draws only the frames it is asked to keep: this one.
        Engine::RenderSystem::Installed()->CaptureNextFrame();
        Frames(1);
        SCOPED_TRACE(screen + " at " + std::to_string(_shape.W) + "x" + std::to_string(_shape.H));
        const UIManager& ui = UIManager::Instance();
        const auto w = float(_shape.W), h = float(_shape.H);
        const float uiScale =
            Engine::Canvas::All().empty() ? 1.0f : Engine::Canvas::All().front()->CurrentScale();
        // A smaller UI keeps the same share of its layout between texts, less a pixel: each text's
        // size is rounded to whole pixels, a large part of the gap once texts are a few pixels high.
        const float shrink = uiScale / kScaleAt720p;
        const float gap = shrink >= 1.0f ? kGap : std::max(0.0f, kGap * shrink - 1.0f);
        auto onScreen = [w, h](const Engine::Rect& r) {
            return r.X >= -1.0f && r.Y >= -1.0f && r.XMax() <= w + 1.0f && r.YMax() <= h + 1.0f;
        };
        size_t drawn = 0;
        for (const std::string& name : ui.ShowingViews()) {
            for (const Drawn& img : ImagesOf(name))
                EXPECT_TRUE(onScreen(img.Screen)) << img.Path << " leaves the screen";
            std::vector<Drawn> texts = TextsOf(name);
            // What a scrolled list holds beyond its viewport is clipped, not drawn.
            std::erase_if(texts,
                          [](const Drawn& d) { return d.Path.find("/Viewport/") != std::string::npos; });
            drawn += texts.size();
            for (size_t i = 0; i < texts.size(); ++i) {
                const Engine::Rect& r = texts[i].Screen;
                EXPECT_TRUE(onScreen(r)) << texts[i].Path << " leaves the screen";
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(r, texts[j].Screen, gap))
                        << texts[i].Path << " runs into " << texts[j].Path;
                // The icon beside a button's label.
                if (!texts[i].Path.ends_with("/Label")) continue;
                Engine::SceneObject* node = Engine::SceneObject::Find(texts[i].Path);
                Engine::Transform* parent = node ? node->GetTransform().Parent() : nullptr;
                Engine::Transform* icon = parent ? parent->Find("Icon") : nullptr;
                auto* iconRect = icon ? dynamic_cast<Engine::RectTransform*>(icon) : nullptr;
                if (iconRect && icon != &node->GetTransform() && icon->GetSceneObject().ActiveInHierarchy()) {
                    EXPECT_FALSE(Overlap(r, ScreenRect(*icon, iconRect->GetRect()), gap))
                        << texts[i].Path << " runs into its icon";
                }
            }
        }
        EXPECT_GE(drawn, 2u);  // the screen was drawn and looked at
    }

    static SettingUI* Options() {
        return dynamic_cast<SettingUI*>(UIManager::Instance().GetOpenedUI(SettingUI::NAME));
    }

    void WalkTheScreens(const std::string& settings) {
        LaunchIn(settings);
        ASSERT_TRUE(RunUntil([] {
            const UIManager& ui = UIManager::Instance();
            return ui.IsTheUIShowing(MenuUI::NAME) && !ui.IsTheUIShowing("LoadingUI");
        }));
        ExpectInOrder("menu");
        UIManager& ui = UIManager::Instance();
        ui.ShowGameUI(LevelUI::NAME);
        ExpectInOrder("level list");
        ui.CloseGameUI(LevelUI::NAME);
        Options()->OpenOptions();
        ExpectInOrder("options");
        ui.ShowGameUI(ControlsUI::NAME);
        ExpectInOrder("controls");
        ui.CloseGameUI(ControlsUI::NAME);
        Options()->CloseOptions();
        dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME))->Btn_StartGame->Press();
        ASSERT_TRUE(RunUntil([] { return GameLogic::LevelContext::IsPlaying(); }));
        Frames(30);
        ExpectInOrder("HUD with the title card and the guide");
        ui.CloseGameUI("GuideUI");
        ui.ShowGameUI(GameUI::SkillDetailUIName);
        Extend::Event::MessageCenter::SendMessage<GameLogic::ESkillType, std::shared_ptr<Engine::Sprite>>(
            Extend::Event::MessageID::UI_SKILL_DETAIL_SHOW, GameLogic::ESkillType::Magnet,
            std::dynamic_pointer_cast<Engine::Sprite>(ConfigManger::Instance().GetSpriteContent(12)));
        ExpectInOrder("skill detail");
        ui.CloseGameUI(GameUI::SkillDetailUIName);
        Options()->OpenOptions();
        ExpectInOrder("options in a level");
        Options()->CloseOptions();
        GameManager::Instance().SetPause(GameManager::EPauseReason::Focus, true);
        ExpectInOrder("paused");
        GameManager::Instance().SetPause(GameManager::EPauseReason::Focus, false);
        TearDown();
        LaunchIn(settings, /*autoplay=*/true);
        ASSERT_TRUE(RunUntil([] { return UIManager::Instance().IsTheUIShowing(GameWinUI::NAME); }, 6000));
        Frames(20);
        ExpectInOrder("win");
    }
};

TEST_F(LargerTextLayoutTest, EveryScreenAsDesignedInBothLanguages) {
    WalkTheScreens("{}");
    TearDown();
    WalkTheScreens(R"({"key_language": 1})");
}

TEST_F(LargerTextLayoutTest, EveryScreenAt150PercentInEnglish) { WalkTheScreens(R"({"key_textsize": 150})"); }

TEST_F(LargerTextLayoutTest, EveryScreenAt150PercentInChinese) {
    WalkTheScreens(R"({"key_textsize": 150, "key_language": 1})");
}

TEST_F(LargerTextLayoutTest, EveryScreenAt125PercentInChinese) {
    WalkTheScreens(R"({"key_textsize": 125, "key_language": 1})");
}

// A tall desktop window, a portrait phone's browser, wide and flat strips and the smallest window:
// nothing is cut off.
TEST_F(LargerTextLayoutTest, EveryScreenFitsNarrowAndSmallWindows) {
    for (const Shape shape : {Shape{800, 900}, Shape{720, 1280}, Shape{390, 844}, Shape{2560, 1080},
                              Shape{1920, 600}, Shape{Engine::kMinWindowSide, Engine::kMinWindowSide}}) {
        _shape = shape;
        WalkTheScreens("{}");
        TearDown();
    }
}

TEST_F(LargerTextLayoutTest, EveryScreenFitsAPortraitPhoneAt150PercentInChinese) {
    _shape = {390, 844};
    WalkTheScreens(R"({"key_textsize": 150, "key_language": 1})");
}

}  // namespace
