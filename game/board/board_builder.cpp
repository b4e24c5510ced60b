/*
 * Assembles gears, motors and whole boards from entities and components in code. MakeGearObject
 * and MakeMotorObject each build one object and wire its parts to its main component.
 * BuildBoardLayout works in stages: it creates the cells, links neighbours, collects the motor
 * cells, then adds the lockers. Neighbours and lockers name cells by their index in the layout, so
 * the built cells must keep that order.
 */
#include "game/board/board_builder.h"

#include "engine/physics/collider.h"
#include "game/board/active_grid.h"
#include "game/board/board_geometry.h"
#include "game/board/board_layers.h"
#include "game/board/draggable_item.h"
#include "game/board/gear.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"

#include <string>

namespace game {

namespace {
using namespace board_geometry;

constexpr int kGearTeeth = 12;
// A grown gear has the scale 3.78; its parts are laid out in its own units so that it then fills a cell.
constexpr float kGearRadiusLocal = kCellSize * kCellFill * 0.5f / Gear::kGrownScale;
// A grown motor has the scale 0.7875; its arm reaches the centres of the neighbouring cells.
constexpr float kArmScale = kCellSize / (GearTrigger::kCheckerPosition.x * GearTrigger::kGrownScale);

// Parts that start hidden are made with active = false; they exist from the start, so the owner
// can hold a reference and show them later.
engine::Entity* Child(engine::Runtime& runtime, engine::Entity* parent, const char* name,
                      bool active = true) {
    engine::Entity* e = runtime.CreateEntity(name, parent);
    e->SetActive(active);
    return e;
}
}  // namespace

// The root is created without a parent and at no particular place; positioning it is left to the
// caller.
Gear* MakeGearObject(engine::Runtime& runtime) {
    engine::Entity* root = runtime.CreateEntity("Gear");
    root->SetLayer(board_layers::kGear);
    engine::Entity* body = Child(runtime, root, "Body");
    auto* bodyImage = body->AddComponent<GearImage>();
    root->AddComponent<GearController>(body, kGearTeeth);
    auto* gear = root->AddComponent<Gear>();
    gear->SpriteRen = bodyImage;
    // Controller and gear refer to each other, so the links are set once both components are on
    // the root.
    gear->gearController = root->GetComponent<GearController>();
    gear->gearController->gear = gear;
    // The radius is in the gear's own units: multiplied by kGrownScale it comes to half of
    // kCellSize * kCellFill. Changing the grown scale therefore leaves the grown size as it was.
    root->AddComponent<engine::Collider>(
        engine::ColliderDef::Circle(kGearRadiusLocal).Trigger().OnLayer(board_layers::kGear));

    engine::Entity* numberSet = Child(runtime, root, "NumberGearSet");
    gear->NumberGearSet = numberSet;
    gear->levelText = Child(runtime, numberSet, "Level")->AddComponent<TextView>();
    engine::Entity* weaponSet = Child(runtime, root, "WeaponGearSet");
    gear->WeaponGearSet = weaponSet;
    gear->weaponImage = Child(runtime, weaponSet, "Icon")->AddComponent<GearImage>();
    // There is one star fewer than MAX_STAR_LEVEL. Stars 0, 1 and 2 stand at -0.45, 0 and +0.45
    // radii, so the row is centred for exactly three; another number needs a different offset than
    // 1.
    for (int i = 0; i < Gear::MAX_STAR_LEVEL - 1; ++i) {
        engine::Entity* star = Child(runtime, root, "Star", false);
        star->SetLocalPosition(
            {(static_cast<float>(i) - 1.0f) * kGearRadiusLocal * 0.45f, -kGearRadiusLocal * 0.8f, 0});
        gear->upgradeStars.stars.emplace_back(star);
    }
    gear->midRarityOutline = Child(runtime, root, "MidOutline", false);
    gear->superRarityOutline = Child(runtime, root, "RareOutline", false);
    gear->readyIndicator = Child(runtime, root, "Ready", false);
    gear->lockedScrews = Child(runtime, root, "Screws", false);
    Child(runtime, root, "RV", false);
    gear->CacheRvIndicator();
    engine::Entity* stats = Child(runtime, root, "Stats", false);
    gear->StatsObject = stats;
    gear->StatsText = stats->AddComponent<TextView>();
    root->AddComponent<DraggableItem>();
    return gear;
}

GearTrigger* MakeMotorObject(engine::Runtime& runtime) {
    engine::Entity* root = runtime.CreateEntity("GearTrigger");
    engine::Entity* arm = Child(runtime, root, "Arm");
    arm->SetLocalScale(kArmScale);
    // The checker hangs under the arm to inherit its scale. Its x offset times kArmScale times
    // kGrownScale equals kCellSize, so on a grown motor it lies one cell away from the centre. The
    // progress image hangs on the root and is not stretched.
    engine::Entity* checker = Child(runtime, arm, "Checker");
    checker->SetLocalPosition(GearTrigger::kCheckerPosition);
    engine::Entity* progress = Child(runtime, root, "Progress");
    auto* motor = root->AddComponent<GearTrigger>(100.0f);
    motor->TargetTransform = arm;
    motor->GearTriggerCheckerTransform = checker;
    motor->progressImage = progress->AddComponent<GearImage>();
    return motor;
}

// Centres the grid on `centre`, with row 0 at the top. Of 3 columns, column 0 lies 1 cell to the
// left; of 4 columns, 1.5 cells. Row 0 of 3 lies 1 cell up.
glm::vec2 CellPosition(const BoardLayoutData& layout, int column, int row, glm::vec2 centre) {
    const float x = (static_cast<float>(column) - static_cast<float>(layout.columns - 1) * 0.5f) * kCellSize;
    const float y = (static_cast<float>(layout.rows - 1) * 0.5f - static_cast<float>(row)) * kCellSize;
    return centre + glm::vec2(x, y);
}

BuiltBoard BuildBoardLayout(engine::Runtime& runtime, const BoardLayoutData& layout, glm::vec2 centre,
                            engine::Entity* parent) {
    BuiltBoard built;
    engine::Entity* root = runtime.CreateEntity(layout.name.empty() ? "Board" : layout.name, parent);
    built.grid = root->AddComponent<ActiveGrid>();
    for (const BoardCellData& data : layout.cells) {
        engine::Entity* e = runtime.CreateEntity("Cell_" + data.id, root);
        e->SetLayer(board_layers::kCell);
        const glm::vec2 p = CellPosition(layout, data.column, data.row, centre);
        e->SetPosition({p.x, p.y, 0.0f});
        auto* cell = e->AddComponent<GearHolder>();
        cell->lockGear = data.lockGear;
        // A motor cell always gets its motor when the battle opens, whether or not the file says so.
        cell->spawnGearOnStart = data.spawnGearOnStart || data.spawnMotorGear;
        cell->spawnMotorGear = data.spawnMotorGear;
        cell->spawnGearType = data.spawnGearType;
        cell->spawnWeaponType = data.spawnWeaponType;
        cell->spawnPerkType = data.spawnPerkType;
        cell->spawnNumberLevel = data.spawnNumberLevel;
        cell->cellCollider = e->AddComponent<engine::Collider>(
            engine::ColliderDef::Box({kCellSize * kCellFill, kCellSize * kCellFill})
                .Trigger()
                .OnLayer(board_layers::kCell));
        // No cell of the layout is skipped, so built.cells[i] always belongs to layout.cells[i];
        // the links below depend on it.
        built.cells.push_back(cell);
        built.grid->gearHolders.emplace_back(cell);
    }
    const int count = static_cast<int>(built.cells.size());
    // An index outside the list means no cell: with 9 cells, both -1 and 9 give null.
    auto link = [&](int index) -> GearHolder* {
        return index >= 0 && index < count ? built.cells[static_cast<std::size_t>(index)] : nullptr;
    };
    // A second pass, because a neighbour may come later in the list than the cell that names it.
    // Links are taken as the data gives them: naming B as A's right neighbour does not make A the
    // left neighbour of B.
    for (int i = 0; i < count; ++i) {
        const BoardCellData& data = layout.cells[static_cast<std::size_t>(i)];
        GearHolder* cell = built.cells[static_cast<std::size_t>(i)];
        cell->topNeighbor = link(data.top);
        cell->bottomNeighbor = link(data.bottom);
        cell->leftNeighbor = link(data.left);
        cell->rightNeighbor = link(data.right);
    }
    // Reads gearHolders and their spawnMotorGear flags, so it has to follow the cell loop.
    built.grid->FindTriggerHolders();

    built.environment = root->AddComponent<GridEnvironment>();
    for (const GridLockerData& data : layout.lockers) {
        engine::Entity* e = runtime.CreateEntity("Lock_" + data.lockerIndex, root);
        e->SetLayer(board_layers::kLock);
        auto* lock = e->AddComponent<GridLocker>();
        lock->lockerIndex = data.lockerIndex;
        lock->price = data.price;
        // The locker is placed at the mean position of its cells: cells at x = 0 and x = 2 put it
        // at x = 1.
        glm::vec2 mean{0.0f};
        int n = 0;
        for (int index : data.cells) {
            GearHolder* cell = link(index);
            // An index without a cell is left out of n as well, so it does not pull the mean
            // aside.
            if (!cell) continue;
            lock->gridColliders.emplace_back(cell->cellCollider.Get());
            const glm::vec3 p = cell->GetEntity().Position();
            mean += glm::vec2(p.x, p.y);
            ++n;
        }
        // With no valid cell the mean stays (0, 0), and the test avoids dividing by zero.
        if (n > 0) mean /= static_cast<float>(n);
        e->SetPosition({mean.x, mean.y, 0.0f});
        // The box keeps the size of one cell however many cells the locker covers.
        e->AddComponent<engine::Collider>(
            engine::ColliderDef::Box({kCellSize * kCellFill, kCellSize * kCellFill})
                .Trigger()
                .OnLayer(board_layers::kLock));
        lock->priceTxt = e->AddComponent<TextView>(std::to_string(data.price));
        // The locker is listed twice: in the result for the caller, and in the environment
        // component that stays on the board.
        built.lockers.push_back(lock);
        built.environment->gridLockers.emplace_back(lock);
    }
    return built;
}

}  // namespace game
