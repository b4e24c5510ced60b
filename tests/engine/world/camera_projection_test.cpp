// The camera as touches and followers use it: output pixels to world points and back, in a
// letterboxed game area, from any camera position.
#include "world_fixture.h"

#include <cmath>

namespace worldtest {
namespace {

struct ProjectionCase {
    const char* name;
    glm::ivec2 output;
    glm::vec3 parent;  // the camera rides on a parent here
    glm::vec3 local;
    float orthographicSize;
    glm::vec2 world;
    glm::vec2 screen;
};

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, ScreenToWorldAndBackAgree) {
    const ProjectionCase& c = GetParam();
    Runtime rt;
    rt.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(c.output));
    Entity* rig = rt.CreateEntity("rig");
    rig->SetPosition(c.parent);
    Entity* eye = rt.CreateEntity("eye", rig);
    eye->SetLocalPosition(c.local);
    Camera* cam = eye->AddComponent<Camera>();
    cam->orthographicSize = c.orthographicSize;

    const glm::vec2 screen = cam->WorldToScreen(glm::vec3(c.world, 0.0f));
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    const glm::vec3 world = cam->ScreenToWorld(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    EXPECT_EQ(world.z, 0.0f);
}

// Every figure from the viewport (RenderSystem::LetterboxViewport), the pixels per unit
// (viewport height / (2 * orthographicSize)) and the camera's world position at the viewport centre.
INSTANTIATE_TEST_SUITE_P(
    Camera, Projection,
    ::testing::Values(
        // Viewport {0, 0, 1080, 1920}, 100 px/unit, centre (540, 960) = world (0, 0).
        ProjectionCase{"exact", {1080, 1920}, {0, 0, 0}, {0, 0, -10}, 9.6f, {1, 1}, {640, 860}},
        // Bars left and right: viewport {100, 0, 1080, 1920}; centre (640, 960) = world (2, 1).
        ProjectionCase{"bars_beside", {1280, 1920}, {0, 0, 0}, {2, 1, -10}, 9.6f, {3, 2}, {740, 860}},
        // The game area's top-left corner: (2 - 5.4, 1 + 9.6).
        ProjectionCase{
            "bars_beside_corner", {1280, 1920}, {0, 0, 0}, {2, 1, -10}, 9.6f, {-3.4f, 10.6f}, {100, 0}},
        // Bars above and below: viewport {0, 120, 540, 960}, 100 px/unit, centre (270, 600) = (-4, 10).
        ProjectionCase{"bars_above", {540, 1200}, {0, 0, 0}, {-4, 10, -10}, 4.8f, {-5, 8}, {170, 800}},
        // A camera on a moved rig: eye at (10, 0) + (1, 0); 50 px/unit at orthographicSize 19.2.
        ProjectionCase{"on_a_rig", {1080, 1920}, {10, 0, 0}, {1, 0, -10}, 19.2f, {13, -4}, {640, 1160}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraProjection, EmptyViewportMapsEverythingToTheCentre) {
    Runtime rt;
    rt.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(glm::ivec2{0, 0}));
    Entity* eye = rt.CreateEntity("eye");
    eye->SetPosition({3, 4, -10});
    Camera* cam = eye->AddComponent<Camera>();
    EXPECT_EQ(cam->ScreenToWorld({50, 50}), glm::vec3(3, 4, 0));
    const glm::vec2 s = cam->WorldToScreen({7, 7, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace worldtest
