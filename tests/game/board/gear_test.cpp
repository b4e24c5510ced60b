// A gear: taking its record, charging by sweeps, firing batches of tokens with a cooldown, tap-fired
// gears, merging, its pictures, its output display and its reset in the pool.
#include "engine/tween/tweens.h"
#include "tests/game/board/board_rig.h"
#include "tests/game/board/token_pipe.h"

namespace game {
namespace {

using testing::BoardTest;
using testing::EmptyGrid;

// Sweeps charge a gear as its root's group factor.
void Sweep(Gear* gear, float factor) {
    // A gear's charge, currentRotationCount, grows by the factor passed here, so a single call
    // stands for one finished sweep without a motor having to turn.
    gear->OnRotationDone(factor);
}

// The records are edited before NewGear, because a gear copies its amount, cap, reload and
// cooldown from them when it is set up.
TEST_F(BoardTest, AWeaponGearTakesItsRecordWithAmountAndCapClamped) {
    struct Case {
        int amount;
        int maxSpawn;
        int wantAmount;
        int wantMaxSpawn;
    };
    // Amounts end up between 1 and 10: 0 becomes 1 and 12 becomes 10. A cap of -1 is read as 10,
    // while a cap of 0 stays 0 and must not be raised, since it is what keeps a gear from firing
    // at all.
    const Case cases[] = {{1, -1, 1, 10}, {0, 0, 1, 0}, {12, 9, 10, 9}, {4, 10, 4, 10}, {10, 3, 10, 3}};
    for (const Case& c : cases) {
        weapons.weapons[static_cast<int>(kBow)]->amount = c.amount;
        weapons.weapons[static_cast<int>(kBow)]->MaxSpawnPerTurn = c.maxSpawn;
        Gear* gear = NewGear(GearType::Weapon, 2);
        EXPECT_EQ(gear->Amount, c.wantAmount) << c.amount;
        EXPECT_EQ(gear->MaxSpawnPerTurn, c.wantMaxSpawn) << c.maxSpawn;
        EXPECT_FLOAT_EQ(gear->RotationCountToFire, 3.0f);
        EXPECT_FLOAT_EQ(gear->CoolDownTime, 0.5f);
        EXPECT_EQ(gear->weaponImage->sprite, "bow2") << "the icon of the gear's level";
        EXPECT_EQ(gear->gearPrice, 25);
    }
    // A perk's amount is not clamped.
    perks.perks[static_cast<int>(PerkType::Coins)].Amount = 14;
    Gear* perk = NewGear(GearType::Perk, 1, kBow, PerkType::Coins);
    EXPECT_EQ(perk->Amount, 14);
    EXPECT_FLOAT_EQ(perk->RotationCountToFire, 2.0f);
}

// The reload is 3, so the first sweep (1.6) falls short and stays whole on the gear. The second
// brings it to 3.2, which pays for one shot, and only those 3 are taken off.
TEST_F(BoardTest, ChargeBeyondOneShotIsKeptForTheNext) {
    Gear* gear = NewGear(GearType::Weapon);
    gear->CoolDownTime = 0.0f;
    Sweep(gear, 1.6f);
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 1.6f);
    int tokens = 0;
    gear->OnTokenLaunched.Subscribe([&](GearToken*) { ++tokens; });
    Sweep(gear, 1.6f);  // 3.2: one shot, 0.2 left
    EXPECT_EQ(tokens, 1);
    // A tolerance is needed here: 3.2 - 3 in floats carries the rounding error of the larger
    // numbers, which is too big for EXPECT_FLOAT_EQ at 0.2.
    EXPECT_NEAR(gear->currentRotationCount, 0.2f, 1e-5f);
}

// Only shots really fired are paid for. With 7 on the meter and a reload of 3 two shots are due,
// the cap allows one, and 7 - 3 = 4 stays for later instead of being lost.
TEST_F(BoardTest, ACapOfOneFiresOnceAndCoolsDownBeforeTheNextSweep) {
    Gear* gear = NewGear(GearType::Weapon);
    gear->MaxSpawnPerTurn = 1;
    gear->CoolDownTime = 0.5f;
    std::vector<int> batches;
    gear->OnTokenLaunched.Subscribe([&](GearToken* t) { batches.push_back(t->batchCount); });
    gear->currentRotationCount = 6.0f;
    Sweep(gear, 1.0f);  // 7: two shots' worth, capped at one
    EXPECT_EQ(batches, std::vector<int>{1});
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 4.0f);
    EXPECT_TRUE(gear->isCoolingDown);
    // Charge arriving during the cooldown is dropped, not queued: the count stays at 4 and does
    // not become 5.
    Sweep(gear, 1.0f);
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 4.0f) << "a cooling gear ignores sweeps";
    // At 60 frames a second the cooldown of 0.5 s takes 30 frames; the extra one keeps rounding
    // from deciding the result.
    Frames(31);  // 0.5 s
    EXPECT_FALSE(gear->isCoolingDown);
    Sweep(gear, 1.0f);  // 5: one more shot
    EXPECT_EQ(batches, (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 2.0f);
}

// The cooldown must not hang on the tween that draws the meter. If it did, killing all tweens
// would leave the gear cooling for good, and it would ignore every later sweep.
TEST_F(BoardTest, TheCooldownEndsOnItsOwnTimerWhenTheMeterAnimationIsKilled) {
    Gear* gear = NewGear(GearType::Weapon);
    gear->CoolDownTime = 1.0f;
    gear->currentRotationCount = 3.0f;
    // A factor of 0 adds nothing, yet the gear fires: a charge exactly equal to the reload is
    // enough, and the check runs on each sweep.
    Sweep(gear, 0.0f);
    ASSERT_TRUE(gear->isCoolingDown);
    // The kill comes after the shot, when the cooldown is already running; done earlier it would
    // prove nothing.
    runtime->Get<engine::Tweens>().KillAll();
    Frames(62);
    EXPECT_FALSE(gear->isCoolingDown);
}

// Four ways not to fire: a cap of 0 on a sweep-fired gear, the same on a tap-fired one, a reload
// of 0, and a number gear. A reload of 0 has to be caught before anything is divided by it.
TEST_F(BoardTest, NoCapNoFiringAndNoReloadNoFiring) {
    Gear* never = NewGear(GearType::Weapon);
    never->MaxSpawnPerTurn = 0;
    Gear* tapNever = NewGear(GearType::Weapon);
    tapNever->MaxSpawnPerTurn = 0;
    tapNever->interactable = true;
    Gear* noReload = NewGear(GearType::Weapon);
    noReload->RotationCountToFire = 0.0f;
    Gear* number = NewGear(GearType::Number);
    // Ten sweeps of 1 are more than three reloads of 3, so a lack of charge can't be what holds
    // these gears back.
    for (int i = 0; i < 10; ++i) {
        for (Gear* g : {never, tapNever, noReload, number}) Sweep(g, 1.0f);
    }
    EXPECT_FALSE(never->isCoolingDown);
    // With a cap of 0 the charge is neither spent nor limited, so it simply adds up to 10.
    EXPECT_FLOAT_EQ(never->currentRotationCount, 10.0f);
    EXPECT_FALSE(tapNever->readyToClick);
    EXPECT_FALSE(noReload->isCoolingDown);
    EXPECT_FLOAT_EQ(noReload->weaponImage->fillAmount, 1.0f) << "the meter fills all the same";
    EXPECT_FLOAT_EQ(number->currentRotationCount, 0.0f) << "a number gear never charges";
}

// Tap-fired gears split the shot in two: a sweep that completes the reload spends the charge and
// sets readyToClick, and OnTap later fires the batch, clears the flag and starts the cooldown. A
// tap on an unarmed gear does nothing.
TEST_F(BoardTest, ATapFiredGearArmsOnceAndFiresOneBatchOnATap) {
    Gear* gear = NewGear(GearType::Weapon);
    gear->interactable = true;
    gear->CoolDownTime = 0.5f;
    int tokens = 0;
    gear->OnTokenLaunched.Subscribe([&](GearToken*) { ++tokens; });
    gear->OnTap();
    EXPECT_EQ(tokens, 0) << "not armed yet";
    Sweep(gear, 3.0f);
    EXPECT_TRUE(gear->readyToClick);
    EXPECT_TRUE(gear->readyIndicator->ActiveSelf());
    EXPECT_EQ(gear->lastAnimTrigger, "Ready");
    EXPECT_EQ(tokens, 0) << "it waits for the tap";
    Sweep(gear, 3.0f);
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 0.0f) << "an armed gear keeps consuming charge";
    // Two full reloads of 3 went in, but armed is a flag and not a count, so one tap gives a
    // single batch and nothing is left for a second.
    gear->OnTap();
    EXPECT_EQ(tokens, 1);
    EXPECT_FALSE(gear->readyToClick);
    EXPECT_FALSE(gear->readyIndicator->ActiveSelf());
    EXPECT_TRUE(gear->isCoolingDown);
}

TEST_F(BoardTest, AFiringSharesItsShotsOverAtMostThreeTokens) {
    struct Case {
        int amount;
        int batch;
        std::vector<int> tokens;
    };
    // total = batch x amount, split over min(total, 3) tokens, the first ones taking the remainder.
    const Case cases[] = {
        {4, 2, {3, 3, 2}}, {1, 1, {1}}, {10, 1, {4, 3, 3}}, {1, 2, {1, 1}}, {3, 1, {1, 1, 1}}};
    // For amount 4 and batch 2 the total is 8: each of three tokens gets 2, and the remainder of 2
    // goes to the first two, giving 3, 3, 2. When the total is below three there are fewer tokens,
    // so none is launched empty.
    for (const Case& c : cases) {
        // Each case needs its own gear: the listener holds a reference to this round's seen, which
        // is gone once the round ends.
        Gear* gear = NewGear(GearType::Weapon);
        gear->Amount = c.amount;
        std::vector<int> seen;
        gear->OnTokenLaunched.Subscribe([&](GearToken* t) { seen.push_back(t->batchCount); });
        gear->FireWeapon(c.batch);
        EXPECT_EQ(seen, c.tokens) << c.amount << " x " << c.batch;
    }
    // The amount of 7 must not show up in the tokens of a perk gear: batch 2 gives two tokens of
    // 1, not 14 shared out.
    Gear* perk = NewGear(GearType::Perk, 1, kBow, PerkType::Coins);
    perk->Amount = 7;
    std::vector<int> seen;
    perk->OnTokenLaunched.Subscribe([&](GearToken* t) { seen.push_back(t->batchCount); });
    perk->FireWeapon(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 1})) << "a perk gear sends one per batch";
}

// Follows tokens through the whole trip: launch, fall, contact with the intake, path, arrival and
// return to the pool. The two checks in time sit on either side of the expected arrival at about
// frame 92, at frames 85 and 100.
TEST_F(BoardTest, TokensFallIntoThePipeAndTravelToTheFighter) {
    StartBoard(EmptyGrid(2, 1));
    Gear* bow = Place(0, 0, GearType::Weapon);
    Gear* coinPerk = Place(1, 0, GearType::Perk, 3, kBow, PerkType::Coins);
    const float y0 = bow->weaponImage->GetEntity().Position().y;
    // The intake's top edge 1.8 below the gears: a token of radius 0.1 meets it after falling 1.7.
    testing::WirePipe(*runtime, *gm, {0.0f, y0 - 1.9f}, {10.0f, 0.2f}, {{0.0f, y0 - 1.9f}, {0.0f, 8.0f}});
    std::vector<GearToken*> launched;
    std::vector<int> arrived;
    for (Gear* g : {bow, coinPerk}) {
        // OnArrived is subscribed inside the launch event, since a token has no pointer to
        // subscribe to before it is launched.
        g->OnTokenLaunched.Subscribe([&](GearToken* t) {
            launched.push_back(t);
            t->OnArrived.Subscribe([&arrived](GearToken* a) { arrived.push_back(a->batchCount); });
        });
    }
    // Amount 2 in one batch makes two tokens of 1; with the single token of the perk that is the
    // three expected below.
    bow->Amount = 2;
    bow->FireWeapon(1);
    coinPerk->FireWeapon(1);
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_FLOAT_EQ(launched[0]->GetEntity().Rotation(), 60.0f);
    // Tokens hang under a shared parent and not under their gear, so moving or returning the gear
    // does not carry them along.
    EXPECT_EQ(launched[0]->GetEntity().Parent(), gm->DynamicBtransform.Get());
    EXPECT_EQ(launched[0]->sprite, "arrow1");
    // Falling 1.7 at 9.81: sqrt(2 x 1.7 / 9.81) = 0.59 s, about 35 steps; then 0.15 s to the first
    // waypoint and 0.8 s along the path, 57 frames: they arrive near frame 92.
    Frames(85);
    EXPECT_TRUE(arrived.empty());
    for (GearToken* t : launched) EXPECT_TRUE(t->Launched) << "in the pipe by now";
    Frames(15);
    EXPECT_EQ(arrived, (std::vector<int>{1, 1, 1}));
    EXPECT_FLOAT_EQ(coins->coins, 3.0f) << "a coin perk pays its level on arrival";
    for (GearToken* t : launched) EXPECT_TRUE(pools->DynamicBulletPool->Holds(t));
}

// ------------------------------------------------------------------------------------------ merging

TEST_F(BoardTest, WhichPairsMerge) {
    struct Case {
        GearType a;
        int levelA;
        GearType b;
        int levelB;
        WeaponType weaponB;
        bool merges;
    };
    // The first gear has the default weapon, a bow, so the rocket row differs from the first row
    // in its weapon alone. A pair merges only if kind, level and weapon or perk agree and the
    // level is below the top one.
    const Case cases[] = {
        {GearType::Weapon, 2, GearType::Weapon, 2, kBow, true},
        {GearType::Weapon, 2, GearType::Weapon, 2, kRocket, false},
        {GearType::Weapon, 2, GearType::Weapon, 3, kBow, false},
        {GearType::Weapon, 4, GearType::Weapon, 4, kBow, false},   // the top level
        {GearType::Number, 64, GearType::Number, 64, kBow, true},  // numbers have no top
        {GearType::Number, 4, GearType::Number, 8, kBow, false},
        {GearType::Perk, 3, GearType::Perk, 3, kBow, true},
        {GearType::Perk, 4, GearType::Perk, 4, kBow, false},
        {GearType::Number, 1, GearType::Weapon, 1, kBow, false},
    };
    for (const Case& c : cases) {
        Gear* a = NewGear(c.a, c.levelA);
        Gear* b = NewGear(c.b, c.levelB, c.weaponB);
        EXPECT_EQ(a->isSameLevel(b), c.merges) << static_cast<int>(c.a) << " " << c.levelA;
    }
    EXPECT_FALSE(NewGear(GearType::Weapon)->isSameLevel(nullptr));
    Gear* coinsPerk = NewGear(GearType::Perk, 1, kBow, PerkType::Coins);
    // Equal kind and level are not enough for perks; the perk type has to match as well.
    EXPECT_FALSE(coinsPerk->isSameLevel(NewGear(GearType::Perk, 1, kBow, PerkType::Health)));
}

// The consumed gear is detached from its cell before the merge, as a drag does it. UpgradeLevel
// then raises the kept gear, rebinds the board and returns the other to the pool, which must also
// end its subscription to state changes.
TEST_F(BoardTest, MergingRaisesTheLevelDoublesPriceAndAmountAndReturnsTheConsumedGear) {
    StartBoard(EmptyGrid(2, 1));
    Gear* kept = Place(0, 0, GearType::Weapon, 2);
    Gear* consumed = Place(1, 0, GearType::Weapon, 2);
    kept->Amount = 6;
    kept->OnPurchased();
    consumed->OnPurchased();
    // Counted after both purchases, so that the drop by one further down can only be the consumed
    // gear leaving.
    const std::size_t listeners = gm->onGameStateChanged.Count();
    const int rebinds = manager->rebindCount;
    Cell(1, 0)->DetachGear();  // lifted by the drag
    kept->UpgradeLevel(consumed);
    EXPECT_EQ(kept->gearLevel, 3);
    EXPECT_EQ(kept->gearPrice, 50);
    EXPECT_EQ(kept->Amount, 10) << "12 clamped to 10";
    EXPECT_EQ(manager->rebindCount, rebinds + 2) << "the lift and the merge rebind";
    EXPECT_TRUE(pools->GenericGearPool->Holds(consumed)) << "the consumed gear is back in its pool";
    EXPECT_FALSE(consumed->GetEntity().ActiveSelf());
    EXPECT_EQ(gm->onGameStateChanged.Count(), listeners - 1) << "and hears the session no more";
    // Level 3 shows two stars, indices 0 and 1; index 2 is for level 4.
    EXPECT_EQ(kept->upgradeStars.stars[1]->ActiveSelf(), true);
    EXPECT_EQ(kept->upgradeStars.stars[2]->ActiveSelf(), false);

    // A number gear's level is its value, so merging doubles it (64 to 128) where other gears go
    // up by one. The price is set by hand because 64 lies past the last record.
    Gear* n64 = NewGear(GearType::Number, 64);
    n64->gearPrice = 12;
    n64->UpgradeLevel(NewGear(GearType::Number, 64));
    EXPECT_EQ(n64->gearLevel, 128);
    EXPECT_EQ(n64->gearPrice, 24);
    Gear* top = NewGear(GearType::Perk, 4, kBow, PerkType::Coins);
    top->UpgradeLevel(NewGear(GearType::Perk, 4, kBow, PerkType::Coins));
    EXPECT_EQ(top->gearLevel, 4) << "never past the top level";
}

// The five number records stand for the values 1, 2, 4, 8 and 16. GearDataOriginalCopy returns
// null for others, both for 32, past the end, and for 3, which lies between records, so callers
// have to check it.
TEST_F(BoardTest, ANumberValuePastTheRecordsHasNoRecordAndNoPrice) {
    Gear* n16 = NewGear(GearType::Number, 16);
    ASSERT_NE(n16->GearDataOriginalCopy(), nullptr);
    EXPECT_EQ(n16->GearDataOriginalCopy()->CurrentPrice(), 192);
    n16->UpgradeLevel(NewGear(GearType::Number, 16));  // 32: past the five records
    EXPECT_EQ(n16->gearLevel, 32);
    EXPECT_EQ(n16->GearDataOriginalCopy(), nullptr);
    Gear* odd = NewGear(GearType::Number, 3);
    EXPECT_EQ(odd->GetIndex(), -1);
    EXPECT_EQ(odd->GearDataOriginalCopy(), nullptr);
    EXPECT_EQ(NewGear(GearType::Weapon, 1, kRocket)->GearDataOriginalCopy()->price, 25);
}

// ------------------------------------------------------------------------------------------ pictures

TEST_F(BoardTest, StarsRarityAndBodyPictures) {
    // Pictures are picked by level, counted from 1: level 1 takes the first entry and level 2 the
    // second.
    gm->WeaponSprites = {"gear/w1", "gear/w2"};
    gm->NumberSprites = {"gear/n1"};
    for (int level = 1; level <= 4; ++level) {
        Gear* gear = NewGear(GearType::Weapon, level);
        int shown = 0;
        for (auto& star : gear->upgradeStars.stars) shown += star->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, level - 1) << level;
    }
    Gear* rare = NewGear(GearType::Weapon, 1, kRocket);
    EXPECT_TRUE(rare->superRarityOutline->ActiveSelf());
    EXPECT_FALSE(rare->midRarityOutline->ActiveSelf());
    // Only the super rarity counts as rare; the spear below has the middle outline and does not.
    EXPECT_TRUE(rare->isRareGear());
    Gear* mid = NewGear(GearType::Weapon, 1, WeaponType::Spear);
    EXPECT_TRUE(mid->midRarityOutline->ActiveSelf());
    EXPECT_FALSE(mid->isRareGear());
    Gear* number = NewGear(GearType::Number, 1);
    EXPECT_EQ(number->levelText->Text(), "+1");
    EXPECT_TRUE(number->NumberGearSet->ActiveSelf());
    EXPECT_FALSE(number->WeaponGearSet->ActiveSelf());

    // A bought gear is dark until a motor drives it.
    Gear* bow = NewGear(GearType::Weapon, 2);
    EXPECT_EQ(bow->SpriteRen->sprite, "gear/black");
    bow->SetConnected(true);
    EXPECT_EQ(bow->SpriteRen->sprite, "gear/w2");
    // An offered gear the player cannot afford is dark unless a rewarded offer carries it.
    Gear* offer = NewGear(GearType::Weapon, 1);
    offer->draggableItem.iaPurchased = false;
    coins->coins = 10.0f;
    // Writing the coins field directly tells nobody, so the picture has to be refreshed by hand.
    // SetRvOfferState refreshes it on its own.
    offer->UpdateSprites();
    EXPECT_EQ(offer->SpriteRen->sprite, "gear/black");
    offer->SetRvOfferState(true);
    EXPECT_EQ(offer->SpriteRen->sprite, "gear/w1");
    EXPECT_TRUE(offer->rvRewardIndicator->ActiveSelf());
    offer->SetRvOfferState(false);
    // Exactly the price, 25, is enough to afford the gear.
    coins->coins = 25.0f;
    offer->UpdateSprites();
    EXPECT_EQ(offer->SpriteRen->sprite, "gear/w1");
}

// The output is the sum of the roots' factors times Amount, divided by the reload. FormatStat
// keeps at most two decimals and drops trailing zeros, so 2/3 reads 0.67 and 1.0 reads 1.
TEST_F(BoardTest, TheOutputDisplayShowsShotsPerSweepAndZeroWithoutAReload) {
    EXPECT_EQ(Gear::FormatStat(0.5f), "0.5/s");
    EXPECT_EQ(Gear::FormatStat(1.0f), "1/s");
    EXPECT_EQ(Gear::FormatStat(2.0f / 3.0f), "0.67/s");
    EXPECT_EQ(Gear::FormatStat(0.0f), "0/s");
    StartBoard(EmptyGrid(2, 1));
    Gear* bow = Place(0, 0, GearType::Weapon);
    bow->Amount = 2;
    Gear* rootA = NewGear(GearType::Number);
    Gear* rootB = NewGear(GearType::Number);
    rootA->NetRotationFactor = 0.5f;
    rootB->NetRotationFactor = 1.0f;
    // The roots are set by hand here; on a running board a rebind fills this list.
    bow->parentGears = {rootA, rootB};
    // (0.5 + 1.0) x 2 / 3 = 1
    EXPECT_FLOAT_EQ(bow->NetStat(), 1.0f);
    bow->RefreshStat();
    EXPECT_EQ(bow->StatsText->Text(), "1/s");
    EXPECT_TRUE(bow->StatsObject->ActiveSelf());
    // A reload of 0 must give 0 and not a division by zero, which would print as infinity.
    bow->RotationCountToFire = 0.0f;
    EXPECT_FLOAT_EQ(bow->NetStat(), 0.0f);
    bow->RefreshStat();
    EXPECT_EQ(bow->StatsText->Text(), "0/s");
}

TEST_F(BoardTest, ABoughtGearShowsItsOutputBetweenWavesOnly) {
    StartBoard(EmptyGrid(2, 1));
    Gear* bow = Place(0, 0, GearType::Weapon);
    // The state is written directly, without an event, so the display seen next comes from
    // OnPurchased itself. The later switch to Combat goes through SwitchGameState, because the
    // gear reacts to that event.
    gm->state = GameManager::GameState::GearArrange;
    bow->OnPurchased();
    EXPECT_TRUE(bow->StatsObject->ActiveSelf());
    EXPECT_FLOAT_EQ(bow->weaponImage->fillAmount, 1.0f);
    gm->SwitchGameState(GameManager::GameState::Combat);
    EXPECT_FALSE(bow->StatsObject->ActiveSelf());
    EXPECT_FLOAT_EQ(bow->weaponImage->fillAmount, 0.0f);
    // The text is emptied first, so that the 0/s found afterwards must have been written by the
    // rebind.
    bow->StatsText->SetText("");
    manager->BindAllGears();
    EXPECT_EQ(bow->StatsText->Text(), "0/s") << "a rebind refreshes it (no motor: no roots)";
}

// A pooled gear is reused as an object, so whatever Return fails to clear leaks into the next
// battle. Every field is given a value unlike its clean one first, and both listener counts are
// taken while the gear is still subscribed.
TEST_F(BoardTest, APooledGearStartsCleanAndHearsNothingOfItsLastBattle) {
    StartBoard(EmptyGrid(2, 1));
    Gear* gear = Place(0, 0, GearType::Weapon);
    gear->OnPurchased();
    gear->currentRotationCount = 2.0f;
    gear->isCoolingDown = true;
    gear->readyToClick = true;
    gear->MaxSpawnPerTurn = 4;
    // The gear stands in for its own neighbour and root; the lists only need to be non-empty.
    gear->attachedGears = {gear};
    gear->parentGears = {gear};
    int heard = 0;
    gear->OnTokenLaunched.Subscribe([&](GearToken*) { ++heard; });
    const std::size_t stateListeners = gm->onGameStateChanged.Count();
    const std::size_t reboundListeners = manager->OnRebound.Count();
    Cell(0, 0)->DetachGear();
    pools->GenericGearPool->Return(gear);
    EXPECT_FALSE(gear->draggableItem.iaPurchased);
    EXPECT_EQ(gear->attachedHolder.Get(), nullptr);
    EXPECT_FALSE(gear->isAttached);
    EXPECT_TRUE(gear->attachedGears.empty());
    EXPECT_TRUE(gear->parentGears.empty());
    EXPECT_FLOAT_EQ(gear->currentRotationCount, 0.0f);
    EXPECT_FALSE(gear->isCoolingDown);
    EXPECT_FALSE(gear->readyToClick);
    // Back to -1 and not 0, since a cap of 0 would stop the gear from firing.
    EXPECT_EQ(gear->MaxSpawnPerTurn, -1);
    EXPECT_FLOAT_EQ(gear->weaponImage->fillAmount, 0.0f);
    EXPECT_EQ(gm->onGameStateChanged.Count(), stateListeners - 1);
    EXPECT_EQ(manager->OnRebound.Count(), reboundListeners - 1);
    // Handed out again (first in, first out: after the idle ones before it).
    Gear* again = nullptr;
    // The pool hands out its longest-idle gear first, so several may come before this one; the
    // limit of ten keeps the loop finite.
    for (int i = 0; i < 10 && again != gear; ++i) again = pools->GenericGearPool->Get();
    ASSERT_EQ(again, gear);
    // This launches a token, so a listener left over from before the return would raise heard.
    again->FireWeapon(1);
    EXPECT_EQ(heard, 0) << "its old listeners are gone";
}

}  // namespace
}  // namespace game
