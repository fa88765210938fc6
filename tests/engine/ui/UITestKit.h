#pragma once
// A clean world with a pixel-for-pixel screen canvas (scale 1, origin bottom-left) and helpers to
// place UI nodes by pixel rectangles and to drive the pointer frame by frame.

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/GobbleTest.h"

namespace Engine::Test {

class UITest : public Gobble::Test::EngineTest {
protected:
    static constexpr float kW = 400.0f;
    static constexpr float kH = 300.0f;

    void SetUp() override {
        RegisterAllTypes();
        EngineTest::SetUp();
        EventSystem::Current().Reset();
        UISystem::Instance().SetScreenSizeOverride(glm::vec2(kW, kH));
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        EngineTest::TearDown();
        EventSystem::Current().Reset();
        UISystem::Instance().SetScreenSizeOverride(std::nullopt);
    }

    // A screen canvas that maps reference pixels 1:1 to screen pixels, with a raycaster.
    SceneObject* MakeCanvas(const char* name, int sortingOrder = 0) {
        SceneObject* o = SceneObject::Create(name, nullptr, std::make_unique<RectTransform>());
        auto* c = o->AddComponent<Canvas>();
        c->ScaleMode = EUIScaleMode::ConstantPixelSize;
        c->SortingOrder = sortingOrder;
        o->AddComponent<GraphicRaycaster>();
        return o;
    }

    // A node whose rectangle is `r` (x, y from the parent's lower-left corner, width, height).
    static SceneObject* MakeNode(const char* name, SceneObject* parent, Rect r) {
        SceneObject* o =
            SceneObject::Create(name, &parent->GetTransform(), std::make_unique<RectTransform>());
        auto& rt = Rt(o);
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({r.Width, r.Height});
        rt.SetAnchoredPosition({r.X, r.Y});
        return o;
    }
    static RectTransform& Rt(SceneObject* o) { return static_cast<RectTransform&>(o->GetTransform()); }

    // One frame of the world's calls, then the UI's layout.
    static void Frame(float dt = 1.0f / 60.0f) {
        Time::BeginFrame(dt);
        World::RunPendingStarts();
        World::CallFrame();
        World::CallLateFrame();
        World::ProcessDestroyQueue();
        UISystem::Instance().Refresh();
    }

    // Pointer steps, each one frame.
    static void Pointer(bool pressed, bool released, glm::vec2 at) {
        Frame();
        EventSystem::Current().Process(true, pressed, released, at);
    }
    static void Down(glm::vec2 at) { Pointer(true, false, at); }
    static void Move(glm::vec2 at) { Pointer(false, false, at); }
    static void Up(glm::vec2 at) { Pointer(false, true, at); }
    static void Click(glm::vec2 at) {
        Down(at);
        Up(at);
    }

    SceneObject* canvas = nullptr;
};

}  // namespace Engine::Test
