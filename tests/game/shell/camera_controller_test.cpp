// The battle camera: its size from the game area's aspect, its start on the arranging framing, its
// timed moves between framings, the shakes' cooldown and the reduce-motion switch.
#include "game/shell/camera_controller.h"

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "tests/game/battle_rig.h"
#include "tests/game/shell/shell_rig.h"

#include <vector>

namespace game {
namespace {

using testing::ShellTest;
using State = GameManager::GameState;

class CameraControllerTest : public ShellTest {
protected:
    // A camera and its controller; the controller's first frame has run.
    CameraController* MakeController(const std::vector<CameraData>& datas = std::vector<CameraData>(4)) {
        camera = MakeCamera();
        auto* controller = camera->GetEntity().AddComponent<CameraController>();
        controller->cameraDatas = datas;
        controller->CameraSetupCompleted.Subscribe(controller, [this] { ++placed; });
        RunFrames(1);
        return controller;
    }
    void SetOutput(glm::ivec2 size) {
        auto renderer = std::make_unique<engine::NullRenderer>(size);
        runtime->Get<engine::RenderSystem>().SetRenderer(std::move(renderer));
    }

    engine::Camera* camera = nullptr;
    int placed = 0;
};

// CalcOrthoSize = base x (referenceAspect / game-area aspect). The game area is the 9:16 rectangle
// letterboxed into the output.
TEST_F(CameraControllerTest, HalfHeightFollowsTheGameAreasAspect) {
    struct Case {
        glm::ivec2 output;
        float referenceAspect;
        float base;
        float expected;
        const char* why;
    };
    const Case cases[] = {
        // 1080x1920: aspect 1080/1920 = 0.5625; 9.6 x (0.5625 / 0.5625) = 9.6, the whole canvas.
        {{1080, 1920}, engine::RenderSystem::kAspect, 9.6f, 9.6f, "this game's defaults"},
        // 29.5 x 1.7777 = 52.44215; / 0.5625 = 52.44215 x 16 / 9 = 839.0744 / 9 = 93.230489.
        {{1080, 1920}, 1.7777f, 29.5f, 93.230489f, "a 16:9 reference scene on a portrait screen"},
        // A landscape window letterboxes the game area to h 1080, w round(1080 x 0.5625 = 607.5) = 608:
        // aspect 608 / 1080; 9.6 x 0.5625 x 1080 / 608 = 9.6 x 607.5 / 608 = 9.5921053.
        {{1920, 1080}, engine::RenderSystem::kAspect, 9.6f, 9.5921053f, "the window's shape does not count"},
    };
    CameraController* controller = MakeController();
    for (const Case& c : cases) {
        SetOutput(c.output);
        controller->referenceAspect = c.referenceAspect;
        controller->baseOrthoSizeAtReferenceAspect = c.base;
        EXPECT_NEAR(controller->CalcOrthoSize(), c.expected, 1e-4f) << c.why;
    }
}

TEST_F(CameraControllerTest, StartsOnTheArrangingFramingAtOnceAndSaysSo) {
    std::vector<CameraData> datas(4);
    datas[1].position = {0.5f, -1.5f};
    engine::Entity* rig = nullptr;
    camera = MakeCamera(&rig);
    camera->GetEntity().SetLocalPosition({0.0f, 0.0f, -3.0f});
    camera->orthographicSize = 2.0f;
    auto* controller = camera->GetEntity().AddComponent<CameraController>();
    controller->cameraDatas = datas;
    controller->CameraSetupCompleted.Subscribe(controller, [this] { ++placed; });
    RunFrames(1);
    EXPECT_EQ(camera->GetEntity().LocalPosition(), glm::vec3(0.5f, -1.5f, -3.0f)) << "depth kept";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(controller->cam.Get(), camera);
    EXPECT_EQ(controller->cameraTransform.Get(), &camera->GetEntity());
}

// A move takes transitionTime (1 s = 60 frames); the camera counts as placed when its size has
// arrived, not before.
TEST_F(CameraControllerTest, ModeChangesMoveOverTheTransitionTimeAndReportTheEnd) {
    std::vector<CameraData> datas(4);
    datas[0].position = {0.0f, 2.0f};
    CameraController* controller = MakeController(datas);
    ASSERT_EQ(placed, 1);
    controller->SetCameraMode(State::Combat);
    RunFrames(30);
    const float halfway = camera->GetEntity().LocalPosition().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 2.0f);
    EXPECT_EQ(placed, 1);
    RunFrames(31);
    EXPECT_FLOAT_EQ(camera->GetEntity().LocalPosition().y, 2.0f);
    EXPECT_EQ(placed, 2);

    // A change in the middle of a move replaces it; only the last one reports.
    controller->SetCameraMode(State::GearArrange);
    RunFrames(20);
    controller->SetCameraMode(State::Combat);
    RunFrames(61);
    EXPECT_FLOAT_EQ(camera->GetEntity().LocalPosition().y, 2.0f);
    EXPECT_EQ(placed, 3);
}

TEST_F(CameraControllerTest, AModeWithoutFramingIsRefusedWithALogLine) {
    CameraController* controller = MakeController();
    camera->GetEntity().SetLocalPosition({1.0f, 1.0f, 0.0f});
    engine::LogCapture log;
    controller->SetCameraMode(static_cast<State>(7));
    RunFrames(70);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CameraController: no camera data for mode 7"));
    EXPECT_EQ(camera->GetEntity().LocalPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(placed, 1) << "nothing reported for the refused mode";
}

// Shakes last 0.15 s with a 0.15 s cooldown. A second shake 0.1 s (6 frames) after the first finds
// the first still running: had it started, two shakes would run on the camera.
TEST_F(CameraControllerTest, ShakesInsideTheCooldownAreDropped) {
    CameraController* controller = MakeController();
    auto& tweens = runtime->Get<engine::Tweens>();
    controller->ShakeCamera();
    const float first = controller->lastShakeTime;
    RunFrames(6);
    controller->ShakeCamera();
    EXPECT_FLOAT_EQ(controller->lastShakeTime, first);
    // Completed rather than killed: a shake completed ends where it began.
    EXPECT_EQ(tweens.KillTweensOf(camera, true), 1);
    EXPECT_EQ(camera->GetEntity().LocalPosition(), glm::vec3(0.0f));

    // 0.2 s (12 frames) after the first shake the cooldown is over.
    RunFrames(6);
    controller->ShakeCamera();
    EXPECT_NEAR(controller->lastShakeTime, first + 0.2f, 1e-4f);
    EXPECT_EQ(tweens.KillTweensOf(camera, true), 1);
}

TEST_F(CameraControllerTest, ReduceMotionTurnsShakesOff) {
    CameraController* controller = MakeController();
    EXPECT_FALSE(CameraController::ReduceMotion()) << "off by default";
    CameraController::SetReduceMotion(true);
    controller->ShakeCamera();
    EXPECT_FALSE(runtime->Get<engine::Tweens>().IsTweening(camera));
    CameraController::SetReduceMotion(false);
    controller->ShakeCamera();
    EXPECT_TRUE(runtime->Get<engine::Tweens>().IsTweening(camera));
}

// On the real battle screen the camera follows the session's state changes.
class BattleCameraTest : public testing::BattleTest {};

TEST_F(BattleCameraTest, FollowsTheSessionsStatesAndReportsEachPlacement) {
    EnterBattle(0, 1);
    CameraController* controller = gm->cameraController.Get();
    ASSERT_NE(controller, nullptr);
    engine::Camera* camera = controller->cam.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    EXPECT_EQ(camera->GetEntity().Position(), glm::vec3(0.0f));
    // The screen's camera stands on nothing; it is given a rig at the origin for the scroll to carry.
    ASSERT_NE(camera->GetEntity().Parent(), nullptr);
    EXPECT_EQ(camera->GetEntity().Parent()->Name(), "CameraRig");
    EXPECT_EQ(camera->GetEntity().Parent()->Position(), glm::vec3(0.0f));

    controller->cameraDatas[0].position = {0.0f, 1.0f};
    int placed = 0;
    controller->CameraSetupCompleted.Subscribe(controller, [&] { ++placed; });
    gm->SwitchGameState(State::Combat);
    RunGameSeconds(0.5f);
    EXPECT_EQ(placed, 0);
    RunGameSeconds(0.6f);
    EXPECT_EQ(placed, 1);
    EXPECT_FLOAT_EQ(camera->GetEntity().LocalPosition().y, 1.0f);
}

}  // namespace
}  // namespace game
