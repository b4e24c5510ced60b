#include "engine/world/touch_monkey.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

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
