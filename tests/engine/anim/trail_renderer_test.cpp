/*
 * Moves an entity frame by frame and checks which trail points are kept, dropped and drawn. Every
 * move is followed by a tick, which is when the trail samples the position, drops points older
 * than its time and adds one if the entity has gone far enough. Index 0 is the oldest point.
 */
#include "engine/anim/trail_renderer.h"

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Entity;
using engine::NullRenderer;
using engine::RenderSystem;
using engine::Runtime;
using engine::TrailRenderer;

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = std::make_unique<NullRenderer>(glm::ivec2{1080, 1920});
        renderer = r.get();
        rt.Get<RenderSystem>().SetRenderer(std::move(r));
        rt.CreateEntity("camera")->AddComponent<engine::Camera>();
        trail = e->AddComponent<TrailRenderer>();
        // Points live for 30 frames, and steps under 0.1 add none; the step sizes and frame counts
        // in the tests depend on both values.
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // Moves by `step` along x every frame for `frames` frames.
    void Move(float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            e->SetPosition(e->Position() + glm::vec3(step, 0, 0));
            rt.Tick();
        }
    }

    Runtime rt;
    NullRenderer* renderer = nullptr;
    Entity* e = rt.CreateEntity("bullet");
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, KeepsPointsWhileMovingAndLetsThemExpire) {
    Move(0.2f, 10);
    EXPECT_EQ(trail->PointCount(), 10);
    EXPECT_FLOAT_EQ(trail->PointAt(9).x, 2.0f);
    Move(0.01f, 5);  // too little to add points
    EXPECT_EQ(trail->PointCount(), 10);
    rt.RunFrames(20);  // standing still: the oldest go after half a second
    // The oldest point is now 34 frames old, about 0.57 s, and the newest 25 frames, about 0.42 s,
    // so only some have expired.
    EXPECT_LT(trail->PointCount(), 10);
    EXPECT_LT(trail->PointAge(0), 0.5f);
    rt.RunFrames(30);
    EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(TrailRendererTest, ClearForgetsAndReenablingStartsAfresh) {
    Move(0.2f, 10);
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);
    Move(0.2f, 3);
    e->SetActive(false);
    e->SetPosition({50, 0, 0});  // reused elsewhere, as a pooled projectile is
    e->SetActive(true);
    rt.Tick();
    // A single point at the new place means no ribbon is stretched across the jump from the old
    // one.
    ASSERT_EQ(trail->PointCount(), 1);
    EXPECT_FLOAT_EQ(trail->PointAt(0).x, 50.0f);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoint) {
    trail->capacity = 4;
    Move(0.2f, 6);
    EXPECT_EQ(trail->PointCount(), 4);
    // Points were added at 0.2 to 1.2, and the four newest are 0.6, 0.8, 1.0 and 1.2.
    EXPECT_FLOAT_EQ(trail->PointAt(0).x, 0.6f);
    EXPECT_FLOAT_EQ(trail->PointAt(3).x, 1.2f);
}

TEST_F(TrailRendererTest, DrawsOneRibbonFromTheTailToTheEntity) {
    trail->emitting = true;
    Move(0.2f, 5);
    e->SetPosition(e->Position() + glm::vec3(0.05f, 0, 0));  // the head, not yet a point
    rt.Get<RenderSystem>().Draw();
    EXPECT_EQ(renderer->LastFrame().geometry, 1);
    EXPECT_EQ(renderer->LastFrame().triangles, 2 * 5);  // five points and the head: five quads
    trail->emitting = false;
    // 40 frames are about 0.67 s, longer than a point lives. With no points left, the head alone
    // draws nothing.
    rt.RunFrames(40);
    rt.Get<RenderSystem>().Draw();
    EXPECT_EQ(renderer->LastFrame().geometry, 0);
}

}  // namespace
