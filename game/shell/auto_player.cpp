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
#include "game/shell/views.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game {

namespace {
// In order of preference: continue a saved run, start, fight, move on from an end panel, and turn
// down the ad offers (an autoplayer watches no ads).
constexpr std::array<std::string_view, 5> kPreferredButtons = {"Continue", "PlayButton", "StartWave",
                                                               "NoThanks", "OfferCancel"};

// A drag is this many finger moves, one a frame, so the gear follows and the drop lands where aimed.
constexpr int kDragSteps = 10;
// Enough for any board a level has; it bounds an arrangement the board will not take.
constexpr int kMaxMovesPerArrangement = 12;

// A board cell a gear may stand on: not a motor, not an offer slot, not behind a lock.
bool IsPlayCell(const GearHolder* cell) {
    return cell && !cell->triggerIfApplicable && !cell->isOptionGearHolder && cell->IsUsable();
}

bool HoldsMovableGear(const GearHolder* cell) {
    return IsPlayCell(cell) && cell->HasGear() && !cell->HoldsFixedGear();
}

bool NextToMotor(const GearHolder* cell) {
    const auto neighbors = cell->Neighbors();
    return std::any_of(neighbors.begin(), neighbors.end(),
                       [](const GearHolder* n) { return n && n->triggerIfApplicable; });
}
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
    const ActiveGrid* grid = grids->GetCurrentGrid();
    if (!grid) return false;
    std::vector<GearHolder*> cells;
    for (const auto& r : grid->gearHolders) {
        if (IsPlayCell(r.Get())) cells.push_back(r.Get());
    }
    auto tried = [&](const Gear* gear, const GearHolder* target) {
        return std::find(triedMoves_.begin(), triedMoves_.end(),
                         std::make_pair<const void*, const void*>(gear, target)) != triedMoves_.end();
    };
    GearHolder* fromCell = nullptr;
    GearHolder* toCell = nullptr;
    // Two equal gears make one stronger: the later one on the board goes onto the earlier.
    for (std::size_t i = 0; i < cells.size() && !fromCell; ++i) {
        if (!HoldsMovableGear(cells[i])) continue;
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (!HoldsMovableGear(cells[j])) continue;
            Gear* moved = cells[j]->attachedGear.Get();
            if (moved->isSameLevel(cells[i]->attachedGear.Get()) && !tried(moved, cells[i])) {
                fromCell = cells[j];
                toCell = cells[i];
                break;
            }
        }
    }
    // A weapon away from every motor turns only through other gears: bring it next to one.
    if (!fromCell) {
        for (GearHolder* cell : cells) {
            if (!HoldsMovableGear(cell) || cell->attachedGear->gearType != GearType::Weapon ||
                NextToMotor(cell)) {
                continue;
            }
            for (GearHolder* target : cells) {
                if (!target->HasGear() && NextToMotor(target) && !tried(cell->attachedGear.Get(), target)) {
                    fromCell = cell;
                    toCell = target;
                    break;
                }
            }
            if (fromCell) break;
        }
    }
    if (!fromCell) return false;
    triedMoves_.emplace_back(fromCell->attachedGear.Get(), toCell);
    ++movesThisArrangement_;
    dragFrom_ = camera->WorldToScreen(fromCell->attachedGear->GetEntity().Position());
    dragTo_ = camera->WorldToScreen(toCell->GetEntity().Position());
    GetRuntime().Get<engine::Input>().Inject({engine::PointerPhase::Down, dragFrom_, 0});
    dragStep_ = 0;
    return true;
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

void AutoPlayer::OnUpdate() {
    auto& runtime = GetRuntime();
    if (dragStep_ >= 0) {
        ContinueBoardMove();
        return;
    }
    sinceLastPress_ += runtime.UnscaledDeltaTime();
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->state != GameManager::GameState::GearArrange) {
        movesThisArrangement_ = 0;
        triedMoves_.clear();
    }
    if (sinceLastPress_ < pressIntervalSeconds || runtime.ScreenChangePending()) return;
    if (gm && gm->state == GameManager::GameState::GearArrange && StartBoardMove()) return;
    if (PowerupsManager* powerups = PowerupsManager::Instance();
        powerups && powerups->powerUpContainer && PickPowerup(*powerups->powerUpContainer)) {
        ++presses;
        sinceLastPress_ = 0.0f;
        return;
    }
    for (std::string_view name : kPreferredButtons) {
        for (const auto& entity : runtime.Entities()) {
            if (entity->Name() != name || !entity->ActiveInHierarchy()) continue;
            ButtonView* button = entity->GetComponent<ButtonView>();
            if (button && button->Press()) {
                ++presses;
                sinceLastPress_ = 0.0f;
                return;
            }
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
