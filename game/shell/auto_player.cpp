#include "game/shell/auto_player.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/board/active_grid.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/economy/powerups_manager.h"
#include "game/shell/auto_powerups.h"
#include "game/shell/auto_shopper.h"
#include "game/shell/board_planner.h"
#include "game/shell/finger_tap.h"
#include "game/shell/views.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game {

namespace {
// In order of preference: continue a saved run, take the reward packet's free card and move on, start,
// fight, move on from an end panel, and turn down the ad offers (an autoplayer watches no ads).
constexpr std::array<std::string_view, 8> kPreferredButtons = {"Continue",    "PacketOpen", "PacketCard0",
                                                               "PacketClose", "PlayButton", "StartWave",
                                                               "NoThanks",    "OfferCancel"};

// A drag is this many finger moves, one a frame, so the gear follows and the drop lands where aimed.
constexpr int kDragSteps = 10;
// Enough for any board a level has; it bounds an arrangement the board will not take.
constexpr int kMaxMovesPerArrangement = 12;

}  // namespace

bool AutoPlayer::StartBoardMove() {
    if (movesThisArrangement_ >= kMaxMovesPerArrangement) return false;
    DragManager* drags = DragManager::Instance();
    ActiveGridHolder* grids = ActiveGridHolder::Instance();
    const engine::Camera* camera = engine::Camera::Main();
    // A guided step limits what may be dragged; the guide knows better than this player.
    if (!drags || !drags->shouldDrag || drags->isDragging || drags->onlyFixedDragItems || !grids || !camera) {
        return false;
    }
    const BoardPlanner plan = BoardPlanner::FromGrid(grids->GetCurrentGrid());
    // Weapons where the motors drive them, perks where they are charged, numbers in the groups whose
    // guns they speed up, equal gears merged: whichever single drag adds most, one at a time.
    const BoardPlanner::Move move = plan.BestMove([&](int from, int to) {
        const Gear* gear = plan.holders[static_cast<std::size_t>(from)]->attachedGear.Get();
        const GearHolder* target = plan.holders[static_cast<std::size_t>(to)];
        return std::find(triedMoves_.begin(), triedMoves_.end(),
                         std::make_pair<const void*, const void*>(gear, target)) != triedMoves_.end();
    });
    if (!move.Valid()) return false;
    GearHolder* fromCell = plan.holders[static_cast<std::size_t>(move.from)];
    GearHolder* toCell = plan.holders[static_cast<std::size_t>(move.to)];
    engine::Log::Info("AutoPlayer: {} {} to {} (+{:.2f} a turn)", move.merge ? "merges" : "drags",
                      fromCell->GetEntity().Name(), toCell->GetEntity().Name(), move.gain);
    triedMoves_.emplace_back(fromCell->attachedGear.Get(), toCell);
    ++movesThisArrangement_;
    dragFrom_ = camera->WorldToScreen(fromCell->attachedGear->GetEntity().Position());
    dragTo_ = camera->WorldToScreen(toCell->GetEntity().Position());
    GetRuntime().Get<engine::Input>().Inject({engine::PointerPhase::Down, dragFrom_, 0});
    dragStep_ = 0;
    return true;
}

std::vector<std::string_view> AutoPlayer::ButtonsToPress() const {
    std::vector<std::string_view> names;
    // A useful motor is bought before the wave it should drive.
    if (WantsMotor()) names.push_back("AddMotor");
    names.insert(names.end(), kPreferredButtons.begin(), kPreferredButtons.end());
    return names;
}

bool AutoPlayer::WantsMotor() const {
    const GameManager* gm = GameManager::Instance();
    const ActiveGridHolder* grids = ActiveGridHolder::Instance();
    if (!gm || gm->state != GameManager::GameState::GearArrange || !grids) return false;
    // The shop puts a bought motor on a random free cell: worth it when, on average, that drives
    // more of what stands on the board.
    return BoardPlanner::FromGrid(grids->GetCurrentGrid()).MotorGain() > 0.0f;
}

void AutoPlayer::ContinueBoardMove() {
    auto& input = GetRuntime().Get<engine::Input>();
    ++dragStep_;
    if (dragStep_ <= kDragSteps) {
        const float t = static_cast<float>(dragStep_) / static_cast<float>(kDragSteps);
        input.Inject({engine::PointerPhase::Move, dragFrom_ + (dragTo_ - dragFrom_) * t, 0});
        return;
    }
    input.Inject({engine::PointerPhase::Up, dragTo_, 0});
    dragStep_ = -1;
    ++boardMoves;
    // The gear settles into its cell before anything else is touched.
    sinceLastPress_ = 0.0f;
}

bool AutoPlayer::StartTap(ButtonView& button) {
    const std::optional<glm::vec2> at = TapPointOf(GetRuntime(), button);
    if (!at) return false;
    GetRuntime().Get<engine::Input>().Inject({engine::PointerPhase::Down, *at, 0});
    tapAt_ = *at;
    return true;
}

void AutoPlayer::OnUpdate() {
    auto& runtime = GetRuntime();
    if (tapAt_) {
        // The finger lifts a frame after it went down, where it went down: the button's click.
        runtime.Get<engine::Input>().Inject({engine::PointerPhase::Up, *tapAt_, 0});
        tapAt_.reset();
        return;
    }
    if (dragStep_ >= 0) {
        ContinueBoardMove();
        return;
    }
    if (AutoShopper::On(GetEntity()).Update()) return;
    sinceLastPress_ += runtime.UnscaledDeltaTime();
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->state != GameManager::GameState::GearArrange) {
        movesThisArrangement_ = 0;
        triedMoves_.clear();
    }
    if (sinceLastPress_ < pressIntervalSeconds || runtime.ScreenChangePending()) return;
    if (gm && gm->state == GameManager::GameState::GearArrange && StartBoardMove()) return;
    // The powerup panel stops the game's time: its choice is tapped like any other button.
    if (PowerupsManager* powerups = PowerupsManager::Instance(); powerups && powerups->powerUpContainer) {
        ButtonView* choice = ChoosePowerupButton(*powerups->powerUpContainer);
        if (choice && StartTap(*choice)) {
            ++presses;
            sinceLastPress_ = 0.0f;
            return;
        }
    }
    const std::vector<std::string_view> names = ButtonsToPress();
    if (buttonObjectsVersion_ != runtime.EntityListVersion() || buttonObjectNames_ != names) {
        buttonObjectsVersion_ = runtime.EntityListVersion();
        buttonObjectNames_ = names;
        buttonObjects_.clear();
        for (const auto& entity : runtime.Entities()) {
            const auto it = std::find(names.begin(), names.end(), entity->Name());
            if (it != names.end()) buttonObjects_.emplace_back(it - names.begin(), entity.get());
        }
        std::stable_sort(buttonObjects_.begin(), buttonObjects_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const auto& [rank, entity] : buttonObjects_) {
        if (!entity->ActiveInHierarchy()) continue;
        ButtonView* button = entity->GetComponent<ButtonView>();
        if (button && StartTap(*button)) {
            ++presses;
            sinceLastPress_ = 0.0f;
            return;
        }
    }
}

void AutoPlayer::OnLateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (watchedBattle_.Get() != gm) {
        watchedBattle_ = gm;
        battleEndSeen_ = false;
    }
    if (!gm->gameOver || battleEndSeen_) return;
    battleEndSeen_ = true;
    battleHashes.push_back(HashBattleState(GetRuntime()));
    engine::Log::Info("AutoPlayer: {}", battleHashes.back().Line());
    OnBattleHashed.Raise(battleHashes.back());
}

AutoPlayer& InstallAutoPlayer(engine::Runtime& runtime) {
    engine::Entity* host = runtime.CreateEntity("AutoPlayer");
    host->KeepAcrossScreens();
    engine::Log::Info("AutoPlayer: playing by itself");
    return *host->AddComponent<AutoPlayer>();
}

}  // namespace game
