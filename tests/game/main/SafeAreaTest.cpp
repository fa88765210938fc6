// The fish is always in the safe area: in a level of five growth layers, on each layer the fish is
// held in each corner of the map, and its drawn rectangle on the screen stays clear of every piece
// of the HUD (title, progress bar and number, skill buttons, offered-skill panel, options gear) and
// inside the screen, at 16:9, 4:3, 21:9 and portrait window shapes. The whole game runs as the
// program wires it, headless at each size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/CameraControl.h"
#include "game/screens/GameUI.h"
#include "game/ui/UIManager.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"
#include "game/units/UnitModel.h"
#include "tests/support/FullGame.h"

namespace {

using Engine::Rect;

struct Shape {
    const char* Name;
    int W, H;
};
const Shape kShapes[] = {
    {"16:9", 1280, 720}, {"4:3", 1024, 768}, {"21:9", 2560, 1080}, {"portrait", 720, 1280}};
constexpr uint32_t kLevel = 8;  // five growth layers

bool Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

std::string Show(const Rect& r) {
    return "[" + std::to_string(int(r.XMin())) + "," + std::to_string(int(r.YMin())) + " .. " +
           std::to_string(int(r.XMax())) + "," + std::to_string(int(r.YMax())) + "]";
}

// Every active rectangle of the piece and below it, as drawn (screen pixels).
void CollectRects(const Engine::Transform& t, const std::string& name,
                  std::vector<std::pair<std::string, Rect>>& out) {
    if (!t.GetSceneObject().ActiveInHierarchy()) return;
    if (const auto* rt = dynamic_cast<const Engine::RectTransform*>(&t))
        out.emplace_back(name, rt->WorldRect());
    for (size_t i = 0; i < t.ChildCount(); ++i)
        CollectRects(*t.GetChild(i), name + "/" + t.GetChild(i)->GetSceneObject().Name(), out);
}

class SafeAreaTest : public Gobble::Test::FullGame {
protected:
    // The fish's drawn sprites on the screen (their bounding box, turned as drawn).
    static Rect FishOnScreen() {
        GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
        auto* model = player->GetSceneObject().GetComponentInChildren<GameLogic::Units::UnitModel>();
        std::vector<Engine::SpriteRenderer*> sprites;
        model->GetSceneObject().GetComponentsInChildren(sprites);
        const Engine::Camera* camera = Engine::Camera::Main();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Engine::SpriteRenderer* s : sprites) {
            if (!s->IsActiveAndEnabled()) continue;
            const Rect b = s->LocalBounds();
            for (const glm::vec2 c : {glm::vec2(b.XMin(), b.YMin()), glm::vec2(b.XMax(), b.YMin()),
                                      glm::vec2(b.XMin(), b.YMax()), glm::vec2(b.XMax(), b.YMax())}) {
                const glm::vec3 p =
                    camera->WorldToScreenPoint(s->GetTransform().TransformPoint(glm::vec3(c, 0.0f)));
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static std::vector<std::pair<std::string, Rect>> HudRects() {
        std::vector<std::pair<std::string, Rect>> out;
        UIManager& ui = UIManager::Instance();
        Engine::SceneObject* hud = ui.GetViewObject(GameUI::NAME);
        for (const char* piece :
             {"Title", "Progress", "ProgressNum", "Skill_SpeedUp", "Skill_Magnet", "SkillItem"})
            if (const Engine::Transform* t = hud ? hud->GetTransform().Find(piece) : nullptr)
                CollectRects(*t, piece, out);
        if (Engine::SceneObject* options = ui.GetViewObject("SettingUI"))
            if (const Engine::Transform* gear = options->GetTransform().Find("Gear"))
                CollectRects(*gear, "Gear", out);
        return out;
    }

    // Starts the game with the levels before `level` passed, in a window of the shape, and plays
    // `level` as the menu's start button does.
    void PlayLevel(uint32_t level, const Shape& shape) {
        std::string passed;
        for (uint32_t id = 1; id < level; ++id) passed += std::to_string(id) + ",";
        Launch(R"({"CurLv_Nor": )" + std::to_string(level) + R"(, "PassLv_Nor": ")" + passed + R"("})");
        Engine::RenderSystem::Installed()->Device()->ResizeOffscreen(shape.W, shape.H);
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance().IsLvInited(); }));
        UIManager::Instance().CloseGameUI("MenuUI");
        UIManager::Instance().CloseGameUI("SettingUI");
        GameManager::Instance().StartGame();
        ASSERT_TRUE(RunUntil([] { return GameLogic::LevelContext::IsPlaying(); }));
    }

    // Holds the fish in the map's corner (dx, dy: -1 or 1) for a moment and checks it every frame.
    void CheckCorner(int layer, int dx, int dy, const Shape& shape) {
        GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
        const Rect map = player->GetGameLayerControl()->CurLayerInfo().MapRect;
        const glm::vec2 far(dx < 0 ? map.XMin() - 50.0f : map.XMax() + 50.0f,
                            dy < 0 ? map.YMin() - 50.0f : map.YMax() + 50.0f);
        // Put beyond the corner once (the game holds it on the map), then steered into the corner as a
        // player holding the stick there would.
        player->Rigid2D->SetPosition(far);
        for (int frame = 0; frame < 40; ++frame) {
            player->OnPointerMove(glm::vec2(dx, dy));
            Frames(1);
            if (frame < 30) continue;  // the hold and the camera settle
            const Rect fish = FishOnScreen();
            const std::string where = std::string(shape.Name) + " layer " + std::to_string(layer) +
                                      " corner (" + std::to_string(dx) + "," + std::to_string(dy) +
                                      ") fish " + Show(fish);
            ASSERT_GT(fish.Width, 1.0f) << where;
            EXPECT_TRUE(fish.XMin() >= 0.0f && fish.YMin() >= 0.0f && fish.XMax() <= shape.W &&
                        fish.YMax() <= shape.H)
                << where << " is off the screen";
            std::string pieces;
            for (const auto& p : LevelManager::Instance()->GameCamera->HudPieces())
                pieces += " " + Show(p.Screen) + "@" + std::to_string(int(p.Edge));
            for (const auto& [name, r] : HudRects())
                EXPECT_FALSE(Overlap(fish, r)) << where << " overlaps " << name << " " << Show(r)
                                               << "; the camera keeps clear of" << pieces;
            if (HasFailure()) return;
        }
        // For a person to look at: GOBBLE_SAFE_AREA_SHOTS=DIR writes each shape's last layer, fish in
        // the bottom-right corner beside the skill buttons.
        const char* shots = std::getenv("GOBBLE_SAFE_AREA_SHOTS");
        if (shots && dx > 0 && dy < 0 && layer == 4) {
            Engine::RenderSystem::Installed()->CaptureNextFrame();
            Frames(1);
            Engine::RenderSystem::Installed()->WriteScreenshot(std::string(shots) + "/safe_area_" +
                                                               shape.Name + ".png");
        }
    }
};

TEST_F(SafeAreaTest, TheFishInEveryCornerOfEveryLayerStaysClearOfTheHudAndOnTheScreen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        PlayLevel(kLevel, shape);
        if (HasFatalFailure()) return;
        ASSERT_EQ(LevelManager::Instance()->CurLevelData()->ID, kLevel);
        GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
        GameLogic::GameLayerControl* layers = player->GetGameLayerControl();
        const int count = static_cast<int>(layers->GameLayers().size());
        ASSERT_EQ(count, 5);
        for (int layer = 0; layer < count; ++layer) {
            // Grown to the layer's threshold, and the zoom to it finished.
            while (layers->CurLayerLv < layer) {
                player->CurWeight = std::max(player->CurWeight, layers->GetLayerInfo(layer).PlayerWeight);
                player->OnWeightChange.Invoke(player->CurWeight);
                ASSERT_TRUE(RunUntil([] { return GameLogic::LevelContext::IsPlaying(); }, 600));
            }
            Frames(30);
            for (const auto& [dx, dy] :
                 {std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}}) {
                CheckCorner(layer, dx, dy, shape);
                if (HasFailure()) return;
            }
        }
        TearDown();
    }
}

// The offered-skill panel stays in a corner: clear of the band through the middle of the screen, a
// third of its height tall, and of the one a third of its width wide, where the fish swims and what
// comes at it along its lines is seen. Standing at the right edge's middle it hid the hunters that
// came at the fish from the right.
TEST_F(SafeAreaTest, TheOfferedSkillPanelSitsInACornerOffTheFishsLines) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        PlayLevel(2, shape);
        if (HasFatalFailure()) return;
        // A growth step offers a skill.
        GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
        GameLogic::GameLayerControl* layers = player->GetGameLayerControl();
        player->CurWeight = layers->GetLayerInfo(1).PlayerWeight;
        player->OnWeightChange.Invoke(player->CurWeight);
        ASSERT_TRUE(RunUntil([] { return GameLogic::LevelContext::IsPlaying(); }, 600));
        Frames(60);  // the panel's pop-in
        Engine::SceneObject* hud = UIManager::Instance().GetViewObject(GameUI::NAME);
        const Engine::Transform* panel = hud ? hud->GetTransform().Find("SkillItem") : nullptr;
        ASSERT_NE(panel, nullptr);
        std::vector<std::pair<std::string, Rect>> rects;
        CollectRects(*panel, "SkillItem", rects);
        ASSERT_FALSE(rects.empty());
        const Rect across(0.0f, shape.H / 3.0f, static_cast<float>(shape.W), shape.H / 3.0f);
        const Rect down(shape.W / 3.0f, 0.0f, shape.W / 3.0f, static_cast<float>(shape.H));
        for (const auto& [name, r] : rects) {
            EXPECT_FALSE(Overlap(r, across)) << name << " " << Show(r) << " lies across the middle";
            EXPECT_FALSE(Overlap(r, down)) << name << " " << Show(r) << " lies down the middle";
        }
        TearDown();
    }
}

}  // namespace
