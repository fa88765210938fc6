// Screen ↔ world conversion for moved, zoomed and rotated cameras.

#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace Engine::Test {
namespace {

using CameraTest = RenderFixture;

// The orthographic size is half the visible height, so 0.5 shows one unit over 100 pixels. The
// moved camera then gives (2.5 - 2) * 100 + 100 = 150 across and (1.25 - 1) * 100 + 50 = 75 up.
TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        const char* name;
        glm::vec2 camera;
        float ortho;
        float angle;
        glm::vec3 world;
        glm::vec2 screen;
    };
    // Screen 200 x 100 pixels, origin bottom-left.
    const Case cases[] = {
        {"centre", {0, 0}, 0.5f, 0, {0, 0, 0}, {100, 50}},
        {"bottom-left corner", {0, 0}, 0.5f, 0, {-1, -0.5f, 0}, {0, 0}},
        {"moved camera", {2, 1}, 0.5f, 0, {2.5f, 1.25f, 0}, {150, 75}},
        {"zoomed out", {0, 0}, 5.0f, 0, {1, 1, 0}, {110, 60}},
        {"rotated 90: world +x is screen up", {0, 0}, 0.5f, 90, {0.3f, 0, 0}, {100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        Camera* cam = MakeCamera(c.ortho, c.camera);
        cam->GetTransform().SetLocalAngle(c.angle);
        const glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, 10.0f, 1e-4f);  // in front of the camera at z = -10
        // The way back needs the depth as well: 10 units in front of a camera at z = -10 is the
        // plane z = 0 where the world points lie.
        const glm::vec3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10.0f});
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    }
}

TEST_F(CameraTest, ViewRectFollowsAspectAndSize) {
    Camera* cam = MakeCamera(10.0f, {3, 4});
    // Size 10 gives a height of 20 and, at 2:1, a width of 40. The corner is the camera position
    // less half of each: 3 - 20 = -17 and 4 - 10 = -6.
    const Rect r = cam->ViewRect();  // 2:1 screen: 40 x 20 units
    EXPECT_FLOAT_EQ(r.Width, 40.0f);
    EXPECT_FLOAT_EQ(r.Height, 20.0f);
    EXPECT_FLOAT_EQ(r.X, -17.0f);
    EXPECT_FLOAT_EQ(r.Y, -6.0f);
    EXPECT_FLOAT_EQ(Camera::Aspect(), 2.0f);
    // 100 pixels over 20 units of height make 5 pixels per unit.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 5.0f);
}

}  // namespace
}  // namespace Engine::Test
