// Shared by the world touch tests: a letterboxed output, a camera away from the origin, and world
// objects that write down every touch they hear with its world position.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/touch_script.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/world_drawable.h"
#include "engine/world/world_input.h"
#include "engine/world/world_pointer_handler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

using namespace engine;

// "down 3.0,2.0", "drag 6.0,2.0 d2.5,0.0", "up 6.0,1.0 dragged", "tap 3.0,2.0".
inline std::string Line(const char* what, glm::vec2 at) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.1f,%.1f", what, at.x, at.y);
    return buf;
}

struct Recorder : WorldPointerHandler {
    std::vector<std::string> heard;
    std::vector<std::string>* also = nullptr;  // outlives the recorder, for objects destroyed mid-touch

    void Write(std::string line) {
        if (also) also->push_back(GetEntity().Name() + " " + line);
        heard.push_back(std::move(line));
    }
    void OnPointerDown(const WorldPointer& p) override { Write(Line("down", p.world)); }
    void OnBeginDrag(const WorldPointer& p) override { Write(Line("begin", p.world)); }
    void OnDrag(const WorldPointer& p) override {
        char d[32];
        std::snprintf(d, sizeof d, " d%.1f,%.1f", p.delta.x, p.delta.y);
        Write(Line("drag", p.world) + d);
    }
    void OnPointerUp(const WorldPointer& p) override {
        Write(Line("up", p.world) + (p.dragging ? " dragged" : ""));
    }
    void OnTap(const WorldPointer& p) override { Write(Line("tap", p.world)); }
};

// Draws nothing; gives an object a place in the drawing order.
struct Layered : WorldDrawable {
    void Draw(Renderer&, const Camera&) override {}
};

class WorldTouchTest : public ::testing::Test {
protected:
    // Output 1280 x 1920: the 9:16 game area is {100, 0, 1080, 1920}, with 100-pixel bars left and
    // right. orthographicSize 9.6 over 1920 pixels makes 100 pixels per world unit, and the camera
    // at (2, 1) sits at the game area's centre (640, 960).
    WorldTouchTest() {
        runtime.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(glm::ivec2{1280, 1920}));
        Entity* eye = runtime.CreateEntity("camera");
        eye->SetPosition({2.0f, 1.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
    }

    // Worked from the numbers above, not through the camera.
    static glm::vec2 ScreenOf(glm::vec2 world) {
        return {640.0f + (world.x - 2.0f) * 100.0f, 960.0f - (world.y - 1.0f) * 100.0f};
    }

    Recorder* Object(const std::string& name, glm::vec2 at, glm::vec2 size = {1.0f, 1.0f}, int layer = 0) {
        Entity* e = runtime.CreateEntity(name);
        e->SetPosition({at.x, at.y, 0.0f});
        e->SetLayer(layer);
        e->AddComponent<BoxCollider2D>(size);
        return e->AddComponent<Recorder>();
    }

    WorldInput& world() { return runtime.Get<WorldInput>(); }

    Runtime runtime;
    Camera* camera = nullptr;
};

}  // namespace worldtest
