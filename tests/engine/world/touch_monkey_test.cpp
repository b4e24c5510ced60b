#include "engine/world/touch_monkey.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/world_input.h"
#include "engine/world/world_pointer_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes down every pointer event Input applies, frame by frame.
struct EventLog : Component {
    std::vector<PointerEvent>* out = nullptr;
    void OnUpdate() override {
        for (const PointerEvent& e : GetRuntime().Get<Input>().FrameEvents()) out->push_back(e);
    }
};

// A canvas of eight buttons in a row of two columns; the default output is 1080 x 1920.
struct Board {
    explicit Board(Runtime& rt) {
        Entity* canvas = rt.CreateEntity("canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 8; ++i) {
            Entity* b = rt.CreateEntity("button" + std::to_string(i), canvas);
            b->AddComponent<UiRect>()->SetCenterSize(
                {i % 2 == 0 ? -270.0f : 270.0f, 600.0f - 200.0f * (i / 2)}, {300, 150});
            b->AddComponent<UiImage>(Color::White());
            auto* events = b->AddComponent<UiPointerEvents>();
            events->onPointerDown.Subscribe([this, i](const UiPointer&) { ++pressed[i]; });
            rects.push_back(b->GetComponent<UiRect>());
        }
    }
    std::map<int, int> pressed;
    std::vector<UiRect*> rects;
};

std::vector<PointerEvent> Play(std::uint64_t seed, int touches, TouchMonkey::Settings settings = {}) {
    Runtime rt;
    std::vector<PointerEvent> events;
    rt.CreateEntity("log")->AddComponent<EventLog>()->out = &events;
    Board board(rt);
    TouchMonkey(seed, settings).Run(rt, touches);
    return events;
}

bool Same(const std::vector<PointerEvent>& a, const std::vector<PointerEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].phase != b[i].phase || a[i].screen != b[i].screen || a[i].finger != b[i].finger)
            return false;
    }
    return true;
}

TEST(TouchMonkey, TheSeedDecidesEveryTouch) {
    const auto first = Play(7, 200);
    EXPECT_TRUE(Same(first, Play(7, 200)));
    EXPECT_FALSE(Same(first, Play(8, 200)));
}

TEST(TouchMonkey, EveryTouchEndsAndAimedOnesLandOnElements) {
    Runtime rt;
    std::vector<PointerEvent> events;
    rt.CreateEntity("log")->AddComponent<EventLog>()->out = &events;
    Board board(rt);
    TouchMonkey::Settings aimed;
    aimed.aimedShare = 1.0f;
    aimed.dragShare = 0.0f;
    aimed.focusLossShare = 0.0f;
    TouchMonkey monkey(3, aimed);
    EXPECT_EQ(monkey.Run(rt, 300), 300);
    rt.Tick();  // the last pause may end on the up's own frame

    EXPECT_EQ(rt.Get<Input>().HeldCount(), 0);
    std::map<int, int> held;  // finger -> downs minus ups
    for (const PointerEvent& e : events) {
        if (e.phase == PointerPhase::Down) ++held[e.finger];
        if (e.phase == PointerPhase::Up) --held[e.finger];
        if (e.phase != PointerPhase::Down) continue;
        bool onOne = false;
        for (const UiRect* r : board.rects) onOne = onOne || r->ContainsScreenPoint(e.screen);
        EXPECT_TRUE(onOne) << "down at " << e.screen.x << "," << e.screen.y;
    }
    for (const auto& [finger, balance] : held) EXPECT_EQ(balance, 0) << "finger " << finger;
    EXPECT_EQ(monkey.GetStats().taps, 300);
    // One visit (no screen loads here): the half it shuns is never pressed, the other half is.
    EXPECT_GE(board.pressed.size(), 2u);
    EXPECT_LT(board.pressed.size(), 8u);
}

// Asks the game to quit at its first press.
struct QuitButton : UiPointerHandler {
    void OnPointerDown(const UiPointer&) override { GetRuntime().RequestQuit(); }
};

TEST(TouchMonkey, StopsWhenTheGameAsksToQuit) {
    Runtime rt;
    Entity* canvas = rt.CreateEntity("canvas");
    canvas->AddComponent<Canvas>();
    Entity* quit = rt.CreateEntity("quit", canvas);
    quit->AddComponent<UiRect>()->Stretch();
    quit->AddComponent<UiImage>(Color::White());
    quit->AddComponent<QuitButton>();
    TouchMonkey monkey(1);
    EXPECT_LT(monkey.Run(rt, 1000), 5) << "the whole canvas quits: the first touch that lands does it";
    EXPECT_TRUE(rt.QuitRequested());
}

}  // namespace

namespace {

// A world object that moves with its drags and, tapped, gives way to a new one somewhere else, so
// that touches keep finding objects that came and went under other fingers.
struct Restless : WorldPointerHandler {
    int* downs = nullptr;
    int* ends = nullptr;
    int* spawned = nullptr;
    void OnPointerDown(const WorldPointer&) override { ++*downs; }
    // Kept clear of the bar along the top, as a board keeps its pieces on the board.
    void OnDrag(const WorldPointer& p) override {
        GetEntity().SetPosition({std::clamp(p.world.x, -5.0f, 5.0f), std::clamp(p.world.y, -9.0f, 6.0f), 0});
    }
    void OnPointerUp(const WorldPointer&) override { ++*ends; }
    void OnTap(const WorldPointer& p) override;
};

Restless* Spawn(Runtime& rt, const std::string& name, glm::vec2 at, int* downs, int* ends, int* spawned) {
    ++*spawned;
    Entity* e = rt.CreateEntity(name);
    e->SetPosition({at.x, at.y, 0});
    e->AddComponent<CircleCollider2D>(0.6f);
    auto* r = e->AddComponent<Restless>();
    r->downs = downs;
    r->ends = ends;
    r->spawned = spawned;
    return r;
}

void Restless::OnTap(const WorldPointer& p) {
    // Another finger may still hold it: then it stays, and that touch ends on it.
    if (GetRuntime().Get<WorldInput>().IsHeld(*this)) return;
    GetEntity().Destroy();
    // Under the same name: the monkey shuns by name, and would otherwise end up shunning them all.
    Spawn(GetRuntime(), GetEntity().Name(), {-p.world.x * 0.7f, -p.world.y * 0.7f}, downs, ends, spawned);
}

TEST(TouchMonkey, WorldObjectsHearEveryTouchTheyStartEndWhateverHappensMeanwhile) {
    Runtime rt;
    Entity* eye = rt.CreateEntity("camera");
    eye->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->orthographicSize = 9.6f;  // the game area spans x -5.4..5.4, y -9.6..9.6
    int downs = 0, ends = 0, spawned = 0;
    for (int i = 0; i < 12; ++i)
        Spawn(rt, "restless" + std::to_string(i),
              {static_cast<float>(i % 4) * 2.5f - 3.75f, static_cast<float>(i / 4) * 5.0f - 5.0f}, &downs,
              &ends, &spawned);
    // A bar along the top (screen y 0..300 of 1920, world y above 6.6): the UI takes what lands on it,
    // objects dragged under it included.
    Entity* canvas = rt.CreateEntity("canvas");
    canvas->AddComponent<Canvas>();
    Entity* bar = rt.CreateEntity("bar", canvas);
    bar->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 0}, {1080, 300});
    bar->AddComponent<UiImage>(Color::White());
    bar->AddComponent<UiPointerEvents>();

    TouchMonkey::Settings settings;
    settings.aimedShare = 0.7f;
    settings.secondFingerShare = 0.3f;
    settings.focusLossShare = 0.05f;
    TouchMonkey(11, settings).Run(rt, 1500);
    rt.Tick();

    EXPECT_GT(downs, 100) << "enough touches reached the world to mean something";
    EXPECT_GT(spawned, 12 + 20) << "and enough objects gave way to new ones";
    EXPECT_EQ(ends, downs)
        << "every touch a world object heard begin, it heard end (none was destroyed mid-touch)";
    EXPECT_EQ(rt.Get<WorldInput>().HeldCount(), 0);
    EXPECT_EQ(rt.Get<Input>().HeldCount(), 0);
}

}  // namespace
