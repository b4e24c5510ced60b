/*
 * Feeds scripted pointer events to Input and checks what world code sees of them. A reader
 * component turns each frame's state into one line of text, so a test compares whole sequences.
 * The router hears a down first: a touch it takes stays with it until its up and is hidden from
 * the world. The other touches reach the world listener, finger by finger, and the first finger
 * also drives the primary pointer.
 */
#include "engine/input/input.h"

#include "engine/core/entity.h"
#include "engine/input/touch_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Runtime;
using engine::TouchScript;

// What world code would read each frame, as one line per frame.
struct Reader : engine::Component {
    // Must be set before the first tick, since OnUpdate writes through it unchecked.
    std::vector<std::string>* out = nullptr;
    void OnUpdate() override {
        const Input& in = GetRuntime().Get<Input>();
        std::string s;
        if (in.TouchDown()) s += "down ";
        if (in.Touching()) s += "held ";
        if (in.TouchUp()) s += "up ";
        if (in.PointerOverUI()) s += "ui ";
        const glm::vec2 d = in.PointerDelta();
        if (d != glm::vec2(0.0f))
            s += "d" + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)) +
                 " ";
        // Drops the trailing space; "-" marks a frame with nothing to report, so idle frames still
        // count in the sequence.
        out->push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto* reader = runtime.CreateEntity("reader")->AddComponent<Reader>();
        reader->out = &frames;
        runtime.Tick();  // the reader starts
        // Discards the line of the warm-up tick, so the first entry belongs to the first scripted
        // frame.
        frames.clear();
    }
    Input& input() { return runtime.Get<Input>(); }
    Runtime runtime;
    std::vector<std::string> frames;
};

TEST_F(InputTest, WorldSeesDownHeldMovementAndUpFrameByFrame) {
    TouchScript().Down(0, {100, 100}).Move(1, {110, 95}).Move(2, {130, 95}).Up(3, {131, 96}).Play(runtime);
    runtime.Tick();
    // Deltas are against the previous frame: 110 - 100 = 10 and 95 - 100 = -5. The extra tick
    // gives the "-" after the release, when the last position is still kept.
    EXPECT_EQ(frames, (std::vector<std::string>{"down held", "held d10,-5", "held d20,0", "up d1,1", "-"}));
    EXPECT_EQ(input().PointerPosition(), glm::vec2(131, 96));
}

TEST_F(InputTest, DownAndUpInOneFrameAreBothSeen) {
    input().Inject({PointerPhase::Down, {5, 5}});
    input().Inject({PointerPhase::Up, {5, 5}});
    runtime.Tick();
    // No "held": by the time the frame is read the finger is up again, but neither edge is lost.
    EXPECT_EQ(frames, (std::vector<std::string>{"down up"}));
    EXPECT_FALSE(input().Touching());
}

TEST_F(InputTest, TouchTakenByTheRouterIsHiddenFromTheWorld) {
    std::vector<PointerPhase> routed;
    input().SetRouter([&](const PointerEvent& e) {
        routed.push_back(e.phase);
        // Judged at the down alone: the drag ends at x = 300, outside the strip, and yet stays the
        // UI's.
        return e.screen.x < 50;  // the left strip is "UI"
    });
    TouchScript().Drag(0, {10, 10}, {300, 10}, 2).Play(runtime);
    EXPECT_EQ(frames, (std::vector<std::string>{"ui", "ui", "ui", "ui"}))
        << "no down, no movement, no up for the world";
    EXPECT_EQ(routed, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Move,
                                                 PointerPhase::Up}));
    EXPECT_EQ(input().RawPointerPosition(), glm::vec2(300, 10));

    frames.clear();
    routed.clear();
    TouchScript().Tap(0, {200, 10}).Play(runtime);
    EXPECT_EQ(frames, (std::vector<std::string>{"down held", "up"}));
    EXPECT_EQ(routed, (std::vector<PointerPhase>{PointerPhase::Down}))
        << "the router only hears the downs of world touches";
}

TEST_F(InputTest, WorldListenerHearsEveryFingerOfTheTouchesTheUiLeft) {
    input().SetRouter([](const PointerEvent& e) { return e.screen.x < 50; });  // the left strip is "UI"
    std::vector<std::string> heard;
    input().SetWorldListener([&](const PointerEvent& e) {
        const char* phase = e.phase == PointerPhase::Down   ? "down"
                            : e.phase == PointerPhase::Move ? "move"
                                                            : "up";
        heard.push_back(std::string(phase) + " " + std::to_string(e.finger) + " " +
                        std::to_string(static_cast<int>(e.screen.x)));
    });
    TouchScript()
        .Down(0, {100, 0}, 0)
        .Down(0, {10, 0}, 1)  // the UI's
        .Move(1, {120, 0}, 0)
        .Move(1, {300, 0}, 1)  // still the UI's, wherever it goes
        .Down(1, {200, 0}, 2)  // a second world finger: not the primary pointer, still the world's
        .Move(2, {210, 0}, 2)
        .Up(3, {120, 0}, 0)
        .Up(3, {300, 0}, 1)
        .Up(3, {210, 0}, 2)
        .Play(runtime);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 0 100", "move 0 120", "down 2 200", "move 2 210",
                                               "up 0 120", "up 2 210"}));
    // A hover (no finger down) is nobody's touch.
    heard.clear();
    TouchScript().Move(0, {400, 0}).Play(runtime);
    EXPECT_TRUE(heard.empty());
}

TEST_F(InputTest, SecondFingerNeitherStartsNorMovesThePrimaryPointer) {
    TouchScript()
        .Down(0, {100, 100}, 0)
        .Down(1, {500, 500}, 1)
        .Move(2, {600, 600}, 1)
        .Up(3, {100, 100}, 0)
        .Up(4, {600, 600}, 1)
        .Play(runtime);
    // The second finger's down, move and up leave no trace; the last frame, with only its up, is
    // "-".
    EXPECT_EQ(frames, (std::vector<std::string>{"down held", "held", "held", "up", "-"}));
    EXPECT_EQ(input().HeldCount(), 0);
}

TEST_F(InputTest, LosingFocusEndsHeldTouchesWhereTheyWere) {
    TouchScript().Down(0, {40, 40}).Move(1, {60, 40}).Play(runtime);
    runtime.NotifyFocus(false);
    runtime.Tick();
    // No delta beside it: the touch ends at its last position, (60, 40).
    EXPECT_EQ(frames.back(), "up");
    EXPECT_EQ(input().HeldCount(), 0);
}

TEST_F(InputTest, DownWithoutUpEndsTheOldTouchFirst) {
    TouchScript().Down(0, {1, 1}).Down(1, {9, 9}).Play(runtime);
    // The old touch's up and the new one's down fall in one frame, and the jump from (1, 1) to (9,
    // 9) is not reported as movement. One touch is held, not two.
    EXPECT_EQ(frames, (std::vector<std::string>{"down held", "down held up"}));
    EXPECT_EQ(input().HeldCount(), 1);
}

}  // namespace
