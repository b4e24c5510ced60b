// A bare runtime for the battle's presentation parts: no content and no screens, only what a test
// builds, with a helper to let game time pass in whole headless frames.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/game_test_support.h"

#include <cmath>
#include <memory>
#include <string>

namespace game::testing {

// A sprite of `width` x `height` world units at 100 pixels a unit, hanging from its middle.
inline engine::SpriteRef TileSprite(float width, float height) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "test/tile";
    sprite->pixelSize = {width * 100.0f, height * 100.0f};
    return sprite;
}

class ShellTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
    }

    // Whole frames of 1/60 s at time scale 1: `frames` of them.
    void RunFrames(int frames) { runtime->RunFrames(frames); }

    // A camera on a child of a rig at the origin, as the battle carries it; 9.6 units half-height.
    engine::Camera* MakeCamera(engine::Entity** rigOut = nullptr) {
        engine::Entity* rig = runtime->CreateEntity("CameraRig");
        engine::Entity* e = runtime->CreateEntity("Camera", rig);
        auto* cam = e->AddComponent<engine::Camera>();
        cam->orthographicSize = 9.6f;
        if (rigOut) *rigOut = rig;
        return cam;
    }
};

}  // namespace game::testing
