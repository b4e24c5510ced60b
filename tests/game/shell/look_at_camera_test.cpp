// Labels kept facing the player and the spinner.
#include "game/shell/look_at_camera.h"

#include "game/shell/rotate.h"
#include "tests/game/shell/shell_rig.h"

namespace game {
namespace {

using testing::ShellTest;

// Puts labels under turned and mirrored parents, runs one frame and reads the scale and rotation
// the component leaves; a spinner is then timed over half a second.
class LookAtCameraTest : public ShellTest {};

TEST_F(LookAtCameraTest, TurnsRoundUnderAnUnmirroredParentAndStaysUpright) {
    struct Case {
        float parentScaleX;
        float ownScaleX;
        float expected;
    };
    // Only both positive turns it round.
    const Case cases[] = {{1.0f, 1.0f, -1.0f}, {-1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        engine::Entity* parent = runtime->CreateEntity("Fighter");
        parent->SetLocalScale({c.parentScaleX, 1.0f, 1.0f});
        // The tilt gives the upright check something to undo: a label left alone would inherit
        // these 40 degrees.
        parent->SetLocalRotation(40.0f);
        engine::Entity* label = runtime->CreateEntity("Label", parent);
        label->SetLocalScale({c.ownScaleX, 1.0f, 1.0f});
        label->AddComponent<lookAtCamera>();
        RunFrames(1);
        // The flip is stable: the first case ends at -1 under a parent of 1, which is the third
        // case's start, and that stays -1.
        EXPECT_EQ(label->LocalScale().x, c.expected) << c.parentScaleX << " " << c.ownScaleX;
        EXPECT_NEAR(label->Rotation(), 0.0f, 1e-4f);
    }

    engine::Entity* parent = runtime->CreateEntity("Fighter");
    parent->SetLocalRotation(40.0f);
    engine::Entity* label = runtime->CreateEntity("Label", parent);
    label->AddComponent<lookAtCamera>()->IgnoreRot = true;
    RunFrames(1);
    // With IgnoreRot set, the parent's 40 degrees come through.
    EXPECT_NEAR(label->Rotation(), 40.0f, 1e-4f);
}

// 90 degrees a second at speed 2 for half a second (30 frames): 90 degrees.
TEST_F(LookAtCameraTest, TheSpinnerTurnsByItsRate) {
    engine::Entity* e = runtime->CreateEntity("Spinner");
    auto* spinner = e->AddComponent<Rotate>();
    spinner->eulerAngles = {0.0f, 0.0f, 90.0f};
    spinner->speed = 2.0f;
    RunFrames(30);
    // The tolerance absorbs float rounding over thirty steps of 3 degrees.
    EXPECT_NEAR(e->LocalRotation(), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace game
