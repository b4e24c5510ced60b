// The drive train: group factors, roots and connection after every change, motors turning and
// sweeping their neighbours, charging cadence, the visible turn, perk effects and buying motors.
#include "game/board/gear_trigger_added.h"
#include "tests/game/board/board_rig.h"

#include <cmath>

namespace game {
namespace {

using testing::BoardTest;
using testing::CellSpec;
using testing::EmptyGrid;
using testing::GridLayout;

TEST_F(BoardTest, TheGroupFactorOfItsNumberGears) {
    struct Case {
        std::vector<int> numbers;
        float factor;
    };
    // 0.5 + 0.2 f(L) per number gear, times 0.9 for every repeat of one value.
    const Case cases[] = {
        {{}, 0.5f},
        {{1}, 0.7f},
        {{2}, 1.0464f},
        {{4}, 1.9929f},
        {{8}, 3.7519f},
        {{16}, 4.5536f},
        {{32}, 6.9693f},
        {{2, 2}, 1.4335f},
        {{2, 4}, 2.5393f},
        {{4, 4, 4}, 4.0326f},
        // Derived: 0.5 + 0.2 (1 + 2^1.45) = 1.2464; two 1s and a 2: (0.5 + 0.2 (2 + 2.7321)) x 0.9 = 1.3018.
        {{1, 2}, 1.2464f},
        {{1, 1, 2}, 1.3018f},
        // t clamps to 1: f(64) = 0.85 x 64^1.05 = 0.85 x 78.793 = 66.974 -> 0.5 + 13.395 = 13.8949.
        {{64}, 13.8949f},
    };
    for (const Case& c : cases) {
        std::vector<CellSpec> specs{{0, 0, true}, {1, 0, false, GearType::Weapon, 1, kBow}};
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            specs.push_back({static_cast<int>(i) + 2, 0, false, GearType::Number, 1});
        }
        StartBoard(GridLayout(static_cast<int>(specs.size()), 1, specs));
        // Values past the five records (32, 64) come only from merges: set them on the gears.
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            Cell(static_cast<int>(i) + 2, 0)->attachedGear->gearLevel = c.numbers[i];
        }
        manager->BindAllGears();
        auto [list, factor] = manager->BFSAllConnectedGearHolders(Cell(1, 0));
        EXPECT_EQ(list.size(), c.numbers.size() + 1);
        EXPECT_NEAR(factor, c.factor, 1e-4f) << "four decimals, group of " << c.numbers.size();
        EXPECT_FLOAT_EQ(Cell(1, 0)->attachedGear->NetRotationFactor, factor) << "the root keeps it";
        holder->GetEntity().Destroy();
        built.grid->GetEntity().Destroy();
        Frames(1);
    }
}

TEST_F(BoardTest, TheNumberTermInSinglePrecision) {
    EXPECT_FLOAT_EQ(GearConnectionManager::NumberTerm(4), std::pow(4.0f, 1.45f));
    const float a = std::pow(6.0f, 1.45f);
    const float b = std::pow(6.0f, 1.2f);
    EXPECT_FLOAT_EQ(GearConnectionManager::NumberTerm(6), a + (b - a) * 0.5f);
    // t = (40 - 8) / 24 clamps to 1: 0.85 x 40^1.05.
    EXPECT_FLOAT_EQ(GearConnectionManager::NumberTerm(40), 0.85f * std::pow(40.0f, 1.05f));
}

TEST_F(BoardTest, RootsGroupsAndConnectionAfterEveryChange) {
    // Motor in the middle of the top row; gears on both sides joined through the bottom row.
    StartBoard(EmptyGrid(3, 3));
    Cell(1, 1)->GetEntity().SetActive(false);
    Cell(1, 1)->topNeighbor.Reset();
    Cell(0, 1)->rightNeighbor.Reset();
    Cell(2, 1)->leftNeighbor.Reset();
    Cell(1, 2)->topNeighbor.Reset();
    Cell(1, 0)->bottomNeighbor.Reset();
    GearTrigger* motor = pools->GetGearTrigger(Cell(1, 0)->GetEntity().Position());
    motor->GearHolder = Cell(1, 0);
    Cell(1, 0)->triggerIfApplicable = motor;
    built.grid->AddTriggerHolder(Cell(1, 0));

    Gear* left = Place(0, 0, GearType::Number);
    EXPECT_FALSE(left->isAttached) << "a lone number gear beside a motor drives nothing";
    EXPECT_FLOAT_EQ(left->NetRotationFactor, 0.7f);
    Gear* c01 = Place(0, 1, GearType::Weapon);
    EXPECT_TRUE(left->isAttached);
    EXPECT_TRUE(c01->isAttached);
    Place(0, 2, GearType::Weapon);
    Gear* bow = Place(1, 2, GearType::Weapon);
    Place(2, 2, GearType::Weapon);
    Place(2, 1, GearType::Weapon);
    Gear* right = Place(2, 0, GearType::Weapon);
    // Two roots share the group of seven: each lists all seven, and every gear lists both roots.
    ASSERT_EQ(left->attachedGears.size(), 7u);
    ASSERT_EQ(right->attachedGears.size(), 7u);
    EXPECT_EQ(left->attachedGears[0].Get(), left) << "the search starts at its root";
    ASSERT_EQ(bow->parentGears.size(), 2u);
    EXPECT_TRUE(bow->attachedGears.empty()) << "only roots keep a group";
    EXPECT_NEAR(left->NetRotationFactor, 0.7f, 1e-6f);
    EXPECT_NEAR(right->NetRotationFactor, 0.7f, 1e-6f);
    // Its output: (0.7 + 0.7) x 1 / 3 per sweep.
    EXPECT_NEAR(bow->NetStat(), 1.4f / 3.0f, 1e-6f);

    // Lifting the bottom middle gear splits the group: each side is its own group with one root.
    Cell(1, 2)->DetachGear();
    EXPECT_EQ(left->attachedGears.size(), 3u);
    EXPECT_EQ(right->attachedGears.size(), 3u);
    for (const auto& g : left->attachedGears) EXPECT_NE(g.Get(), bow);
    EXPECT_EQ(c01->parentGears.size(), 1u);
}

class MotorTest : public BoardTest {
protected:
    // A motor at the left end of a row, a bow beside it, then whatever the test adds.
    void SetUp() override {
        BoardTest::SetUp();
        weapons.weapons[static_cast<int>(kBow)]->cooldownTime = 0.0f;
        StartBoard(GridLayout(4, 2, {{0, 0, true}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}));
        motor = Cell(0, 0)->triggerIfApplicable.Get();
        bow = Place(1, 0, GearType::Weapon);
        bow->OnTokenLaunched.Subscribe([this](GearToken*) { ++shots; });
    }
    // Revolution r (1-based) on which each shot fell.
    std::vector<int> ShotsOver(int revolutions) {
        std::vector<int> at;
        for (int r = 1; r <= revolutions; ++r) {
            const int before = shots;
            motor->TurnArm(360.0f);
            for (int k = before; k < shots; ++k) at.push_back(r);
        }
        return at;
    }
    GearTrigger* motor = nullptr;
    Gear* bow = nullptr;
    int shots = 0;
};

TEST_F(MotorTest, ALoneWeaponGearFiresEverySixthRevolution) {
    ASSERT_NE(motor, nullptr);
    EXPECT_FLOAT_EQ(bow->NetRotationFactor, 0.5f);
    // 0.5 a revolution against a reload of 3.
    EXPECT_EQ(ShotsOver(12), (std::vector<int>{6, 12}));
}

TEST_F(MotorTest, ANumberGearOfFourMakesItFireAtTheSecondRevolution) {
    Place(2, 0, GearType::Number, 4);
    EXPECT_NEAR(bow->NetRotationFactor, 1.9929f, 1e-4f);
    // 1.9929 per revolution: 3.99 after two (fires, 0.99 left), 2.98 after three, 4.97 after four.
    EXPECT_EQ(ShotsOver(4), (std::vector<int>{2, 4}));
}

TEST_F(MotorTest, OutsideCombatTheArmTurnsButNothingCharges) {
    gm->state = GameManager::GameState::GearArrange;
    ShotsOver(10);
    EXPECT_FLOAT_EQ(bow->currentRotationCount, 0.0f);
    EXPECT_EQ(shots, 0);
}

TEST_F(MotorTest, EveryFrameTheArmTurnsAndSweepsEachNeighbourOncePerRevolution) {
    Place(0, 1, GearType::Weapon);  // below the motor
    GearController* turning = bow->gearController.Get();
    const float start = turning->currentAngle;
    // 100 degrees a second: 3.6 s, 216 frames, a revolution; the arm's start is random, so any
    // stretch of full revolutions meets each neighbour once per revolution.
    Frames(216 * 3);
    EXPECT_EQ(motor->revolutions, 3);
    EXPECT_NEAR(bow->currentRotationCount, 1.5f, 1e-5f) << "three sweeps of 0.5";
    Gear* below = Cell(0, 1)->attachedGear.Get();
    EXPECT_NEAR(below->currentRotationCount, 1.5f, 1e-5f);
    // The visible turn: one tooth (30 degrees) per sweep, Left beside a positive motor.
    EXPECT_FLOAT_EQ(turning->currentAngle, start - 3 * 30.0f);
    EXPECT_FALSE(Cell(1, 0)->attachedGear->gearController->rotationDirection == ERotationDirection::Right);
}

TEST_F(MotorTest, EachGearReachedStepsOncePerSweepAndNeighboursTurnOppositeWays) {
    Gear* second = Place(2, 0, GearType::Number);
    Gear* third = Place(3, 0, GearType::Number);
    Gear* under = Place(1, 1, GearType::Number);  // joined to the bow and to nothing else
    EXPECT_EQ(bow->gearController->rotationDirection, ERotationDirection::Left);
    EXPECT_EQ(second->gearController->rotationDirection, ERotationDirection::Right);
    EXPECT_EQ(third->gearController->rotationDirection, ERotationDirection::Left);
    const float angles[] = {bow->gearController->currentAngle, second->gearController->currentAngle,
                            third->gearController->currentAngle, under->gearController->currentAngle};
    Cell(1, 0)->RotateGear(nullptr, nullptr);
    EXPECT_FLOAT_EQ(bow->gearController->currentAngle, angles[0] - 30.0f);
    EXPECT_FLOAT_EQ(second->gearController->currentAngle, angles[1] + 30.0f);
    EXPECT_FLOAT_EQ(third->gearController->currentAngle, angles[2] - 30.0f);
    EXPECT_FLOAT_EQ(under->gearController->currentAngle, angles[3] + 30.0f);
    // The part eases to the new angle over half a second and ends exactly there.
    Frames(35);
    EXPECT_FLOAT_EQ(bow->gearController->rotatingTransform->LocalRotation(), angles[0] - 30.0f);
}

TEST_F(MotorTest, ASpeedPerkDoublesTheArmButNotTheRevolutionMeter) {
    perks.perks[static_cast<int>(PerkType::Speedup)].duration = 5.0f;
    Gear* speed = NewGear(GearType::Perk, 1, kBow, PerkType::Speedup);
    speed->Amount = 2;
    helper->ApplyPerk(speed);
    EXPECT_FLOAT_EQ(motor->SpeedBoostSecondsLeft, 5.0f);
    EXPECT_FLOAT_EQ(motor->SpeedBoostMultiplier, 2.0f);
    const float arm0 = motor->ArmAngle();
    const float meter0 = motor->currentAngle;
    Frames(6);  // 0.1 s: the arm 20 degrees, the meter 10
    EXPECT_NEAR(std::fmod(motor->ArmAngle() - arm0 + 360.0f, 360.0f), 20.0f, 1e-3f);
    EXPECT_NEAR(motor->currentAngle - meter0, 10.0f, 1e-3f);
    EXPECT_NEAR(motor->SpeedBoostSecondsLeft, 4.9f, 1e-4f);
    Frames(300);
    EXPECT_FLOAT_EQ(motor->SpeedBoostSecondsLeft, 0.0f);
    EXPECT_FLOAT_EQ(motor->SpeedBoostApplicable(), 1.0f);
}

TEST_F(MotorTest, TheTuningsGearSpeedBoostSpeedsEveryMotor) {
    data.SetGearSpeedBoost(50.0f);
    EXPECT_FLOAT_EQ(motor->RotationSpeed, 150.0f);
    data.ResetRuntimeValues();
    EXPECT_FLOAT_EQ(motor->RotationSpeed, 100.0f);
}

TEST_F(MotorTest, PerksActOnTheFighterAndTheChestWaitsForItsPanel) {
    coins->coins = 0.0f;
    helper->ApplyPerk(NewGear(GearType::Perk, 2, kBow, PerkType::Coins));
    EXPECT_FLOAT_EQ(coins->coins, 2.0f) << "the coin perk pays its level";
    // The fighter on its default stats: 100 of 100 health. Down to 40, a heal perk gives back its
    // gear's Amount (rounded, halves to even), clamped at the total.
    UnifiedCharacterHandler* fighter = gm->playerCH.Get();
    fighter->buffsAndParams.Health = 40.0f;
    Gear* heal = NewGear(GearType::Perk, 1, kBow, PerkType::Health);
    const float amount = std::nearbyint(static_cast<float>(heal->Amount));
    helper->ApplyPerk(heal);
    EXPECT_FLOAT_EQ(fighter->buffsAndParams.Health,
                    std::min(40.0f + amount, fighter->buffsAndParams.TotalHealth));
    Gear* armour = NewGear(GearType::Perk, 1, kBow, PerkType::Armor);
    const float before = fighter->buffsAndParams.Armour;
    helper->ApplyPerk(armour);
    EXPECT_FLOAT_EQ(fighter->buffsAndParams.Armour,
                    before + std::nearbyint(static_cast<float>(armour->Amount)));
    helper->ApplyPerk(NewGear(GearType::Perk, 1, kBow, PerkType::Chest));
    helper->ApplyPerk(NewGear(GearType::Perk, 1, kBow, PerkType::DamageBoost));
    EXPECT_EQ(helper->skippedPerks, 1) << "only the chest, which needs the powerup panel";
}

// ------------------------------------------------------------------------------------------ buying motors

class MotorShopTest : public BoardTest {
protected:
    // Motors are bought while the board is arranged.
    GearTriggerAdded* Shop() {
        gm->SwitchGameState(GameManager::GameState::GearArrange);
        auto* shop = runtime->CreateEntity("AddMotor")->AddComponent<GearTriggerAdded>();
        shop->addTriggerButton = runtime->CreateEntity("Button")->AddComponent<ButtonView>();
        shop->priceText = runtime->CreateEntity("Price")->AddComponent<TextView>();
        Frames(1);
        return shop;
    }
};

TEST_F(MotorShopTest, EachMotorCostsTwiceTheLast) {
    StartBoard(EmptyGrid(3, 2));
    GearTriggerAdded* shop = Shop();
    coins->coins = 350.0f;
    shop->UpdateUI();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(shop->addTriggerButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 0.0f) << "50 + 100 + 200";
    EXPECT_EQ(shop->price, 400);
    EXPECT_EQ(built.grid->triggerGearHolders.size(), 3u);
    EXPECT_EQ(shop->priceText->Text(), "400");
    EXPECT_FALSE(shop->addTriggerButton->interactable) << "no coins left";
}

TEST_F(MotorShopTest, InCombatTheButtonIsHiddenAndBuysNothing) {
    StartBoard(EmptyGrid(3, 2));
    GearTriggerAdded* shop = Shop();
    coins->coins = 100.0f;
    shop->UpdateUI();
    EXPECT_TRUE(shop->addTriggerButton->interactable);
    gm->SwitchGameState(GameManager::GameState::Combat);
    EXPECT_FALSE(shop->addTriggerButton->GetEntity().ActiveSelf());
    EXPECT_FALSE(shop->addTriggerButton->interactable);
    shop->OnButtonPressed();
    EXPECT_FLOAT_EQ(coins->coins, 100.0f);
    EXPECT_TRUE(built.grid->triggerGearHolders.empty());
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    EXPECT_TRUE(shop->addTriggerButton->GetEntity().ActiveSelf());
    EXPECT_TRUE(shop->addTriggerButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 50.0f);
}

TEST_F(MotorShopTest, TheLastFreeCellFilledShowsNoRoom) {
    StartBoard(EmptyGrid(2, 1));
    GearTriggerAdded* shop = Shop();
    coins->coins = 500.0f;
    shop->UpdateUI();
    EXPECT_EQ(shop->priceText->Text(), "50");
    Place(0, 0, GearType::Weapon);
    EXPECT_EQ(shop->priceText->Text(), "50") << "one cell is still free";
    Place(1, 0, GearType::Weapon);
    EXPECT_EQ(shop->priceText->Text(), "NO ROOM") << "the placement's rebind told the button";
    EXPECT_FALSE(shop->addTriggerButton->interactable);
    Cell(1, 0)->DetachGear();
    EXPECT_EQ(shop->priceText->Text(), "50");
}

TEST_F(MotorShopTest, WithNoUsableFreeCellNothingIsCharged) {
    BoardLayoutData layout = EmptyGrid(2, 1);
    GridLockerData lock;
    lock.lockerIndex = "MotorShopLock";
    lock.cells = {1};
    layout.lockers.push_back(lock);
    StartBoard(layout);
    GearTriggerAdded* shop = Shop();  // the lock closes cell 1 on this frame
    Place(0, 0, GearType::Weapon);
    coins->coins = 500.0f;
    shop->UpdateUI();
    EXPECT_FALSE(shop->HasFreeCell()) << "the only empty cell is behind a closed lock";
    EXPECT_EQ(shop->priceText->Text(), "NO ROOM");
    EXPECT_FALSE(shop->addTriggerButton->interactable);
    shop->OnButtonPressed();
    EXPECT_FLOAT_EQ(coins->coins, 500.0f);
    EXPECT_EQ(shop->price, 50);
    EXPECT_TRUE(built.grid->triggerGearHolders.empty());

    built.lockers[0]->SetUnlocked(true);
    shop->OnButtonPressed();
    EXPECT_FLOAT_EQ(coins->coins, 450.0f);
    EXPECT_EQ(Cell(1, 0)->triggerIfApplicable->GearHolder.Get(), Cell(1, 0));
    Frames(1);  // the motor takes the cell over, which hides it
    EXPECT_FALSE(shop->HasFreeCell());
    shop->OnButtonPressed();
    EXPECT_FLOAT_EQ(coins->coins, 450.0f);
}

}  // namespace
}  // namespace game
