// A battle's board without its screen: session, pools, gear records, drive train and balances on a
// fresh runtime, and boards built from hand-made layouts.
#pragma once

#include "engine/core/log.h"
#include "game/board/active_grid.h"
#include "game/board/board_builder.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_helper.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "tests/game/game_test_support.h"

#include <string>
#include <vector>

namespace game::testing {

// One cell of a hand-made layout.
struct CellSpec {
    // Columns and rows count from 0, and rows run downwards: GridLayout takes row - 1 as the cell
    // above.
    int column = 0;
    int row = 0;
    bool motor = false;
    GearType gear = GearType::None;  // a configured gear (None: an empty cell)
    // These last three are copied only when `gear` is not None, and then all together whatever its
    // type, so a short initialiser such as {2, 0, false, GearType::Number, 2} leaves the rest at
    // their defaults.
    int numberLevel = 1;
    WeaponType weapon = WeaponType::Arrow;
    PerkType perk = PerkType::Coins;
};

// The cells linked to whatever stands next to them on the grid.
inline BoardLayoutData GridLayout(int columns, int rows, const std::vector<CellSpec>& specs) {
    BoardLayoutData layout;
    layout.name = "TestBoard";
    layout.columns = columns;
    layout.rows = rows;
    for (const CellSpec& s : specs) {
        BoardCellData c;
        c.id = std::to_string(s.column) + "_" + std::to_string(s.row);
        c.column = s.column;
        c.row = s.row;
        c.spawnMotorGear = s.motor;
        if (s.gear != GearType::None) {
            c.spawnGearOnStart = true;
            c.spawnGearType = s.gear;
            c.spawnNumberLevel = s.numberLevel;
            c.spawnWeaponType = s.weapon;
            c.spawnPerkType = s.perk;
        }
        // The order of `specs` becomes the cell index that neighbours and lockers use, so
        // reordering a layout shifts both.
        layout.cells.push_back(c);
    }
    // Gives the index of the first cell at that place, or -1 when the layout has none there, as at
    // an edge or a gap.
    auto find = [&](int col, int row) {
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            if (layout.cells[i].column == col && layout.cells[i].row == row) return static_cast<int>(i);
        }
        return -1;
    };
    // Linking needs a second pass because a neighbour may come later in `specs`. In a 3 x 1 grid,
    // cell 1 gets left 0 and right 2, with -1 above and below.
    for (BoardCellData& c : layout.cells) {
        c.top = find(c.column, c.row - 1);
        c.bottom = find(c.column, c.row + 1);
        c.left = find(c.column - 1, c.row);
        c.right = find(c.column + 1, c.row);
    }
    return layout;
}

// Every cell of a columns x rows grid, empty.
inline BoardLayoutData EmptyGrid(int columns, int rows) {
    std::vector<CellSpec> specs;
    // Row by row, so the index of a cell is row * columns + column: in a 3 x 2 grid (1, 1) is cell
    // 4.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) specs.push_back({c, r});
    }
    return GridLayout(columns, rows, specs);
}

// SetUp makes the session with no board in it. A test must call StartBoard before Place or Cell,
// which look the cells up in `built`.
class BoardTest : public GameTest {
protected:
    static constexpr WeaponType kBow = WeaponType::Arrow;
    static constexpr WeaponType kRocket = WeaponType::Rocket;

    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        // Slots are indexed by the value of WeaponType. Only the three filled below hold a record,
        // so tests keep to those weapons.
        weapons.weapons.assign(30, std::nullopt);
        WeaponData bow;
        bow.weaponType = kBow;
        // Tests count on this 3: a lone bow gains 0.5 a revolution and so fires on the sixth.
        bow.ReloadCount = 3.0f;
        bow.cooldownTime = 0.5f;
        bow.amount = 1;
        bow.Price = 25;
        bow.GearSprites = {"bow1", "bow2", "bow3", "bow4"};
        bow.BulletSprites = {"arrow1"};
        weapons.weapons[static_cast<int>(kBow)] = bow;
        // Copied from the bow, so reload, cooldown, price and sprites stay equal and only the tier
        // and amount differ.
        WeaponData rocket = bow;
        rocket.weaponType = kRocket;
        rocket.weaponTier = WeaponTier::Rare;
        rocket.amount = 4;
        weapons.weapons[static_cast<int>(kRocket)] = rocket;
        WeaponData spear = bow;
        spear.weaponType = WeaponType::Spear;
        spear.weaponTier = WeaponTier::Mid;
        weapons.weapons[static_cast<int>(WeaponType::Spear)] = spear;
        // Pushed in the order of PerkType's values, because tests find a perk's record by using
        // its type as the index.
        for (int p = 0; p < 7; ++p) {
            PerkData perk;
            perk.perkType = static_cast<PerkType>(p);
            perk.ReloadAmount = 2.0f;
            perk.CoolDownTime = 0.0f;
            perk.Amount = 2;
            perk.duration = 5.0f;
            perk.Price = 20;
            perks.perks.push_back(perk);
        }
        data.defaultCoins = 0;

        engine::Entity* session = runtime->CreateEntity("GameManager");
        gm = session->AddComponent<GameManager>(&data);
        // The manager points at the fixture's own tables, so a test can change a record after
        // SetUp, but the tables must not be replaced by shorter-lived ones.
        gm->AllWeaponData = &weapons;
        gm->perksDataAll = &perks;
        gm->gearParent = runtime->CreateEntity("GearParent");
        gm->DynamicBtransform = runtime->CreateEntity("DynamicBullets");
        engine::Entity* player = runtime->CreateEntity("Player");
        player->SetPosition({0.0f, 8.0f, 0.0f});
        gm->playerCH = player->AddComponent<UnifiedCharacterHandler>();
        pools = session->AddComponent<PoolManager>();
        catalogue = session->AddComponent<GearCatalogue>(&weapons, &perks);
        manager = session->AddComponent<GearConnectionManager>();
        helper = session->AddComponent<GearHelper>();
        coins = runtime->CreateEntity("Coins")->AddComponent<CoinsManager>();
        gm->coinsmanager = coins;
        // The session's first frame starts the battle; the tests then choose the state and the speed.
        runtime->Tick();
        runtime->SetTimeScale(1.0f);
        gm->state = GameManager::GameState::Combat;
        // Cleared after the tick, so a test starts from exactly zero whatever the first frame did
        // to the balance.
        coins->coins = 0.0f;
    }

    // Builds `layout` for level 0 and starts it as the battle does.
    BuiltBoard StartBoard(const BoardLayoutData& layout) {
        // The copy outlives the caller's layout, and Cell works out positions from it later.
        layoutKept = layout;
        built = BuildBoardLayout(*runtime, layoutKept, {0.0f, 0.0f});
        // Starting another board does not remove this one. A test that builds several destroys the
        // entities of the holder and the grid between them.
        holder = runtime->CreateEntity("Boards")->AddComponent<ActiveGridHolder>(
            std::vector<engine::Ref<ActiveGrid>>{built.grid});
        return built;
    }

    // Finds a cell by position, not index: it computes where the layout puts (column, row) and
    // returns the built cell within 0.001 of it on both axes. The origin must match the one in
    // StartBoard. Gives null when no cell is there.
    GearHolder* Cell(int column, int row) const {
        for (std::size_t i = 0; i < built.cells.size(); ++i) {
            const glm::vec2 p = CellPosition(lastLayout(), column, row, {0.0f, 0.0f});
            const glm::vec3 q = built.cells[i]->GetEntity().Position();
            if (std::abs(q.x - p.x) < 1e-3f && std::abs(q.y - p.y) < 1e-3f) return built.cells[i];
        }
        return nullptr;
    }

    // A gear from the pool made from the catalogue's record, bought, not yet in a cell.
    Gear* NewGear(GearType type, int level = 1, WeaponType weapon = WeaponType::Arrow,
                  PerkType perk = PerkType::Coins) {
        // A copy of the catalogue's record, so setting the level below leaves the catalogue
        // unchanged.
        GearData record;
        if (type == GearType::Weapon) record = *catalogue->WeaponRecord(weapon);
        if (type == GearType::Perk) record = *catalogue->PerkRecord(perk);
        // The first number record serves every level, since Level is overwritten on the next line.
        if (type == GearType::Number) record = *catalogue->NumberRecord(0);
        record.Level = level;
        Gear* gear = pools->GenericGearPool->Get(glm::vec3(0.0f), 0.0f, gm->gearParent.Get(), true);
        gear->InitGear(record);
        // Marked as bought so that moving it costs nothing; a test for buying sets this back to
        // false.
        gear->draggableItem.iaPurchased = true;
        return gear;
    }
    // Puts a bought gear into a cell without a drag. The cell must exist, because the result of
    // Cell is used unchecked.
    Gear* Place(int column, int row, GearType type, int level = 1, WeaponType weapon = WeaponType::Arrow,
                PerkType perk = PerkType::Coins) {
        Gear* gear = NewGear(type, level, weapon, perk);
        gear->GetEntity().SetPosition(Cell(column, row)->GetEntity().Position());
        Cell(column, row)->AttachGear(gear);
        return gear;
    }

    // A tick is a sixtieth of a second here: at 100 degrees a second a motor needs 216 of them for
    // a full turn.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick();
    }

    const BoardLayoutData& lastLayout() const { return layoutKept; }

    WeaponsDataAll weapons;
    PerksDataAll perks;
    GameData data;
    // Set in SetUp and owned by the entities they were added to, so the fixture never deletes
    // them. `holder` stays null until StartBoard.
    GameManager* gm = nullptr;
    PoolManager* pools = nullptr;
    GearCatalogue* catalogue = nullptr;
    GearConnectionManager* manager = nullptr;
    GearHelper* helper = nullptr;
    CoinsManager* coins = nullptr;
    ActiveGridHolder* holder = nullptr;
    BuiltBoard built;
    BoardLayoutData layoutKept;
};

}  // namespace game::testing
