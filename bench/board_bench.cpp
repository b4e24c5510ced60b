// The board at its fullest: the largest authored layout on the real battle screen, every free cell
// holding a bought gear (weapons, numbers and perks), four motors turning, in combat. Reports the cost
// of a steady frame while the board charges and fires, of one full rebind of the drive train, and the
// heap allocations of a steady frame.
//
// A steady combat frame allocates next to nothing (a few times in ten thousand frames, Release): the
// share-out of a firing over its tokens is a fixed array, and a perk that has nothing to act on yet is
// logged once a battle, not at every arrival.
// A rebind allocates nothing once the drive train's scratch lists have grown to the board: the search
// keeps flat lists, walks the layout's own cell lists and fills a reused group list, and each gear
// keeps the sprite names it last showed.
//
// The heavy frame with the waves running: the same board fighting a stream of sub-waves for real, each
// cleared sub-wave scrolling the battlefield on while the next one spawns; reported with the share of
// frames a scroll was under way in and the enemies alive on average.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/battle/wave_manager.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/core/profile_keys.h"
#include "game/game.h"
#include "game/screens/screens.h"
#include "game/shell/moveable_elements.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <unistd.h>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kLargestLevel = 11;  // the level that plays on the 5x5 layout
constexpr std::size_t kMotors = 4;

// The game installed on a fresh profile in a scratch folder, in the battle of the largest board, with
// that board filled and the wave under way.
class FullBoard {
public:
    FullBoard()
        : dir_(std::filesystem::temp_directory_path() /
               ("cogstorm_board_bench_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rt = std::make_unique<Runtime>(RuntimeConfig{true, dir_.string(), 7});
        auto& prefs = rt->Get<ProfileStore>().Store();
        prefs.SetInt(std::string(game::keys::NewPlayer), 1);
        prefs.SetInt("currentLevelSelected", kLargestLevel);
        prefs.SetInt("LevelUnlocked", kLargestLevel);
        if (!game::InstallGame(*rt)) {
            error = "the game did not install (content not found)";
            return;
        }
        if (!RunUntilScreen(game::screens::kHomeScreen)) {
            error = "the home screen did not come up";
            return;
        }
        game::Init::instance()->LoadGame();
        if (!RunUntilScreen(game::screens::kBattleScreen)) {
            error = "the battle screen did not come up";
            return;
        }
        rt->RunFrames(3);
        gm = game::GameManager::Instance();
        game::ActiveGridHolder* boards = game::ActiveGridHolder::Instance();
        grid = boards ? boards->GetCurrentGrid() : nullptr;
        if (!gm || !grid) {
            error = "the battle has no board";
            return;
        }
        gm->SwitchGameState(game::GameManager::GameState::GearArrange);
        UnlockAll();
        AddMotors();
        FillFreeCells();
        rt->RunFrames(30);  // grown in and bound
        if (game::WaveManager* waves = gm->waveManager.Get()) {
            waves->spawnEnemies = false;  // no fighter comes, so the wave goes on
            if (waves->startWaveButton) waves->startWaveButton->Press();
        }
        gm->SwitchGameState(game::GameManager::GameState::Combat);
        rt->RunFrames(600);  // pools of tokens and shots reach their steady size
    }
    ~FullBoard() {
        rt.reset();
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<Runtime> rt;
    game::GameManager* gm = nullptr;
    game::ActiveGrid* grid = nullptr;
    const char* error = nullptr;
    int gears = 0;
    long long tokensLaunched = 0;

private:
    bool RunUntilScreen(int screen) {
        for (int i = 0; i < 600 && (rt->CurrentScreen() != screen || rt->ScreenChangePending()); ++i)
            rt->Tick();
        return rt->CurrentScreen() == screen;
    }

    // A full board has every lock open.
    void UnlockAll() {
        for (Entity* e : grid->GetEntity().Children()) {
            if (auto* lock = e->GetComponent<game::GridLocker>(); lock && !lock->IsUnlocked()) lock->Unlock();
        }
        rt->RunFrames(2);
    }

    std::vector<game::GearHolder*> FreeCells() const {
        std::vector<game::GearHolder*> cells;
        for (const auto& r : grid->gearHolders) {
            game::GearHolder* c = r.Get();
            if (c && c->IsUsable() && !c->HasGear() && !c->triggerIfApplicable) cells.push_back(c);
        }
        return cells;
    }

    // Motors on free cells, the way the shop's motor button adds them, until there are four.
    void AddMotors() {
        game::PoolManager* pools = game::PoolManager::Instance();
        std::vector<game::GearHolder*> free = FreeCells();
        for (std::size_t i = 0; grid->triggerGearHolders.size() < kMotors && i < free.size(); ++i) {
            game::GearHolder* cell = free[i * 2 % free.size()];
            if (cell->triggerIfApplicable) continue;
            game::GearTrigger* motor = pools->GetGearTrigger(cell->GetEntity().Position());
            if (!motor) break;
            motor->connectionManager = game::GearConnectionManager::Instance();
            motor->GearHolder = cell;
            cell->triggerIfApplicable = motor;
            grid->AddTriggerHolder(cell);
            motor->GetEntity().SetActive(true);
        }
    }

    // Bought gears in every free cell: every third a weapon, then a number, then a perk.
    void FillFreeCells() {
        game::PoolManager* pools = game::PoolManager::Instance();
        game::GearCatalogue* catalogue = game::GearCatalogue::Instance();
        constexpr std::array<game::WeaponType, 4> weapons = {
            game::WeaponType::Arrow, game::WeaponType::Bullet, game::WeaponType::Rocket,
            game::WeaponType::Knife};
        constexpr std::array<game::PerkType, 3> perks = {game::PerkType::Coins, game::PerkType::DamageBoost,
                                                         game::PerkType::AttackSpeed};
        int i = 0;
        for (game::GearHolder* cell : FreeCells()) {
            const game::GearData* record = nullptr;
            switch (i % 3) {
                case 0:
                    record =
                        catalogue->WeaponRecord(weapons[static_cast<std::size_t>(i / 3) % weapons.size()]);
                    break;
                case 1:
                    record = catalogue->NumberRecord((i / 3) % 3);
                    break;
                default:
                    record = catalogue->PerkRecord(perks[static_cast<std::size_t>(i / 3) % perks.size()]);
                    break;
            }
            if (!record) record = catalogue->NumberRecord(0);
            ++i;
            if (!record) continue;
            game::Gear* gear =
                pools->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f, gm->gearParent.Get(), true);
            gear->InitGear(*record);
            gear->draggableItem.iaPurchased = true;
            gear->OnPurchased();
            cell->AttachGear(gear);
            gear->OnTokenLaunched.Subscribe([this](game::GearToken*) { ++tokensLaunched; });
            ++gears;
        }
    }

    std::filesystem::path dir_;
};

void Describe(benchmark::State& state, const FullBoard& board) {
    state.counters["cells"] = static_cast<double>(board.grid->gearHolders.size());
    state.counters["motors"] = static_cast<double>(board.grid->triggerGearHolders.size());
    state.counters["gears"] = board.gears;
}

void BM_FullBoardCombatFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    FullBoard board;
    if (board.error) {
        state.SkipWithError(board.error);
        return;
    }
    long long allocations = 0;
    long long frames = 0;
    const long long tokensBefore = board.tokensLaunched;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        board.rt->Tick();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tokens_per_frame"] =
        static_cast<double>(board.tokensLaunched - tokensBefore) / static_cast<double>(frames);
    state.counters["in_combat"] = board.gm->state == game::GameManager::GameState::Combat ? 1 : 0;
    Describe(state, board);
}
BENCHMARK(BM_FullBoardCombatFrame)->Unit(benchmark::kMicrosecond);

void BM_FullBoardRebind(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    FullBoard board;
    if (board.error) {
        state.SkipWithError(board.error);
        return;
    }
    game::GearConnectionManager* manager = game::GearConnectionManager::Instance();
    long long first = -1;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        const long long start = bench::Allocations();
        manager->BindAllGears();
        if (first < 0) first = bench::Allocations() - start;
    }
    state.counters["allocs_per_rebind"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_first_rebind"] = static_cast<double>(first);
    Describe(state, board);
}
BENCHMARK(BM_FullBoardRebind)->Unit(benchmark::kMicrosecond);

// What a player's move costs the board: a gear lifted out of its cell and put back, two rebinds and
// the gear growing in again. Between waves, where moves happen.
void BM_FullBoardLiftAndDrop(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    FullBoard board;
    if (board.error) {
        state.SkipWithError(board.error);
        return;
    }
    board.gm->SwitchGameState(game::GameManager::GameState::GearArrange);
    game::GearHolder* cell = nullptr;
    for (const auto& r : board.grid->gearHolders) {
        if (r && r->HasGear() && !r->HoldsFixedGear()) cell = r.Get();
    }
    if (!cell) {
        state.SkipWithError("the board has no movable gear");
        return;
    }
    game::Gear* gear = cell->attachedGear.Get();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        cell->DetachGear();
        cell->AttachGear(gear);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_move"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Describe(state, board);
}
BENCHMARK(BM_FullBoardLiftAndDrop)->Unit(benchmark::kMicrosecond);

// A wave of many sub-waves, each of six walkers and two shooters, coming at a fast pace: the board's
// shots clear each in a few seconds, so sub-waves end, scroll and begin all through the run.
game::Wave StreamOfSubwaves() {
    game::Wave wave;
    wave.SpawnRate = 0.35f;
    for (int i = 0; i < 2000; ++i) {
        game::WaveDefination sub;
        sub.EnemyCounts.push_back({game::CharacterType::Melee, 6, 6});
        sub.EnemyCounts.push_back({game::CharacterType::Shooter, 2, 2});
        wave.WavesData.push_back(sub);
    }
    return wave;
}

void BM_FullBoardWavesAndScroll(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    FullBoard board;
    if (board.error) {
        state.SkipWithError(board.error);
        return;
    }
    game::WaveManager* waves = board.gm->waveManager.Get();
    game::MoveableElements* scroller = waves ? waves->moveAbleElememnts.Get() : nullptr;
    game::UnifiedCharacterHandler* player = board.gm->playerCH.Get();
    if (!waves || !scroller || !player) {
        state.SkipWithError("the battle has no waves, scroller or fighter");
        return;
    }
    // Range 0: the same fight with the field standing still, for what the scroll itself costs.
    const bool scroll = state.range(0) != 0;
    if (!scroll) waves->moveAbleElememnts = nullptr;
    // The fighter stands whatever comes: the frame is measured, not the balance.
    player->AddMaxHealth(1.0e9f);
    player->HealAndReset();
    waves->waves = {StreamOfSubwaves()};
    waves->currentWaveIndex = 0;
    waves->spawnEnemies = true;
    waves->RestartCurrentWaveAfterRevive();  // the stream begins from its first sub-wave
    board.rt->RunFrames(1200);               // pools of enemies reach their steady size

    std::vector<game::CharacterHandler*> fighters;
    long long allocations = 0, frames = 0, scrolling = 0, alive = 0;
    const int subwavesBefore = waves->currentSubwaveIndex;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        board.rt->Tick();
        allocations += bench::Allocations() - before;
        ++frames;
        state.PauseTiming();
        scrolling += scroller->PendingDistance() > 0.0f ? 1 : 0;
        fighters.clear();
        board.rt->FindComponents(fighters, true);
        for (const game::CharacterHandler* c : fighters) alive += !c->isPlayerTeam() && c->isAlive() ? 1 : 0;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["scrolling_share"] = static_cast<double>(scrolling) / n;
    state.counters["enemies_alive"] = static_cast<double>(alive) / n;
    state.counters["subwaves_cleared"] = waves->currentSubwaveIndex - subwavesBefore;
    // Fighters made in all, pooled ones too: a pool that kept growing would slow every pass.
    state.counters["fighter_objects"] = static_cast<double>(fighters.size());
    Describe(state, board);
}
BENCHMARK(BM_FullBoardWavesAndScroll)->Unit(benchmark::kMicrosecond)->Iterations(6000)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
