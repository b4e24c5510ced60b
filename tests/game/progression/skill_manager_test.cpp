// SkillManager: the bought nodes in the profile, the order they open in, and what each kind gives.
#include "game/progression/skill_manager.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;

// The defaults describe a node a new player can afford early, level 1 and 10 coins; the check that
// 10 coins suffice and 9 do not rests on that price.
SkillNode Node(ESkillType type, int increment, int level = 1, int price = 10) {
    SkillNode n;
    n.skillType = type;
    n.incrementValue = increment;
    n.minimumPlayerLevel = level;
    n.priceToPurchase = price;
    return n;
}

// Flat order: 0 Attack +5 (the root) with children 1 Defence +3, 3 Weapon Rocket and 4 Perk Chest;
// 1 has the child 2 Health +20 (level 3, 50 coins), and with `withGearSpeed` 2 has the child
// 3 GearSpeed, which moves the weapon and the perk to 4 and 5.
SkillTreeData FiveNodeTree(bool withGearSpeed = false) {
    // Branches hold nodes by value, so the tree is put together from the leaves up: GearSpeed goes
    // into `health` before `health` is copied into `defence`, and `defence` is complete before the
    // root copies it. A child added to `health` after that would be missing from the tree.
    SkillNode root = Node(ESkillType::Attack, 5);
    SkillNode defence = Node(ESkillType::Defence, 3);
    SkillNode health = Node(ESkillType::Health, 20, 3, 50);
    if (withGearSpeed) health.branches.push_back(Node(ESkillType::GearSpeed, 9));
    defence.branches.push_back(health);
    SkillNode weapon = Node(ESkillType::Weapon, 0);
    weapon.weaponType = WeaponType::Rocket;
    SkillNode perk = Node(ESkillType::Perk, 0);
    perk.perkType = PerkType::Chest;
    root.branches = {defence, weapon, perk};
    SkillTreeData tree;
    tree.rootNode = root;
    return tree;
}

class SkillManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
    }
    // Each call adds a manager on an entity of its own. The tree is moved into it, while the
    // catalogues stay with the fixture and are passed by pointer, or as null to test a manager
    // without them.
    SkillManager* Make(SkillTreeData tree = FiveNodeTree(), bool catalogues = true) {
        engine::Entity* e = runtime->CreateEntity("Skills");
        return e->AddComponent<SkillManager>(std::move(tree), catalogues ? &weapons : nullptr,
                                             catalogues ? &perks : nullptr);
    }
    WeaponsDataAll weapons;
    PerksDataAll perks;
};

TEST_F(SkillManagerTest, FlatOrderIsPreOrderWithParentIndices) {
    SkillManager* skills = Make(FiveNodeTree(true));
    ASSERT_EQ(skills->flatList.size(), 6u);
    // Read by position: the root has no parent (-1), GearSpeed at 3 hangs under Health at 2, and
    // the weapon and the perk at 4 and 5 go back to the root at 0.
    EXPECT_EQ(skills->parentIndices, (std::vector<int>{-1, 0, 1, 2, 0, 0}));
    EXPECT_EQ(skills->flatList[3]->skillType, ESkillType::GearSpeed);
    EXPECT_EQ(skills->flatList[4]->skillType, ESkillType::Weapon);
    EXPECT_EQ(skills->GetFlatIndex(skills->flatList[4]), 4);
    // This node was never part of the tree, so it has no index and the lookup answers -1.
    SkillNode stranger;
    EXPECT_EQ(skills->GetFlatIndex(&stranger), -1);
}

TEST_F(SkillManagerTest, StoredPurchasesKeepOnlyWholeIndicesInRange) {
    // Stored before the manager is made, so that it finds the list when it starts. Of these
    // entries only 0 and 2 count: 99 and -1 lie outside the five nodes, 1.5 must not be cut down
    // to 1, and the last comma leaves an empty entry.
    Prefs().SetString("PurchasedSkillIndices", "0,2,x,99,-1,1.5,");
    SkillManager* skills = Make();
    std::vector<bool> bought;
    for (const SkillNode* n : skills->flatList) bought.push_back(n->isPurchased);
    EXPECT_EQ(bought, (std::vector<bool>{true, false, true, false, false}));
    // 2 is bought but its parent 1 is not: the open nodes are the parent-bought ones only.
    EXPECT_EQ(skills->GetAvailableSkillIndices(), (std::vector<int>{1, 3, 4}));
}

// Buying a node takes it off the open list and puts its children on it. Node 2 appears as soon as
// 1 is bought, although it asks for level 3 and 50 coins: being open depends on the parent alone,
// and level and price are matters for IsBuyable.
TEST_F(SkillManagerTest, AFreshProfileOpensOnlyTheRootAndBuyingItOpensItsChildren) {
    SkillManager* skills = Make();
    EXPECT_EQ(skills->GetAvailableSkillIndices(), (std::vector<int>{0}));
    skills->ClaimSkill(0);
    EXPECT_EQ(skills->GetAvailableSkillIndices(), (std::vector<int>{1, 3, 4}));
    skills->ClaimSkill(1);
    EXPECT_EQ(skills->GetAvailableSkillIndices(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "0,1");
}

TEST_F(SkillManagerTest, EachKindRaisesItsValueOrUnlocksItsItem) {
    SkillManager* skills = Make(FiveNodeTree(true));
    int purchased = 0;
    std::vector<ESkillType> unlocked;
    skills->OnSkillPurchased.Subscribe([&] { ++purchased; });
    skills->OnSkillUnlocked.Subscribe([&](const SkillNode& n) {
        // At this point `unlocked` holds only the earlier nodes, so for the third one its size is
        // 2 while `purchased` must already be 3.
        EXPECT_EQ(purchased, static_cast<int>(unlocked.size()) + 1) << "the purchase is told first";
        unlocked.push_back(n.skillType);
    });
    // Flat order puts each parent before its children, so each claim finds its parent bought.
    // Health is claimed at displayed level 1, which shows that ClaimSkill does not hold to the
    // node's minimum level.
    for (int i = 0; i < 6; ++i) skills->ClaimSkill(i);
    EXPECT_EQ(SkillManager::GetAttackSkillValue(), 5);
    EXPECT_EQ(SkillManager::GetArmorSkillValue(), 3);
    EXPECT_EQ(SkillManager::GetHealthSkillValue(), 20);
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Rocket));
    EXPECT_TRUE(PerksDataAll::IsPerkUnlocked(PerkType::Chest));
    EXPECT_EQ(purchased, 6);
    EXPECT_EQ(unlocked,
              (std::vector<ESkillType>{ESkillType::Attack, ESkillType::Defence, ESkillType::Health,
                                       ESkillType::GearSpeed, ESkillType::Weapon, ESkillType::Perk}));
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "0,1,2,3,4,5");

    // A bought node, or an index outside the tree, does nothing more.
    skills->ClaimSkill(0);
    skills->ClaimSkill(6);
    skills->ClaimSkill(-1);
    EXPECT_EQ(SkillManager::GetAttackSkillValue(), 5);
    EXPECT_EQ(purchased, 6);
}

TEST_F(SkillManagerTest, AValueAtTheEndOfTheRangeStaysThere) {
    // The value starts at 2147483645, so adding 5 would need 2147483650. The sum has to stop at
    // the limit, since signed overflow has no defined result in C++.
    Prefs().SetInt("PREFSATTACK", 2147483647 - 2);
    SkillManager* skills = Make();
    skills->ClaimSkill(0);  // +5 would pass the largest 32-bit value
    EXPECT_EQ(SkillManager::GetAttackSkillValue(), 2147483647);
}

// The node is marked as bought like the others, but its increment of 7 must not end up in attack,
// armour or health.
TEST_F(SkillManagerTest, AGearSpeedNodeChangesNoValue) {
    SkillTreeData tree;
    tree.rootNode = Node(ESkillType::GearSpeed, 7);
    SkillManager* skills = Make(std::move(tree));
    skills->ClaimSkill(0);
    EXPECT_TRUE(skills->flatList[0]->isPurchased);
    EXPECT_EQ(SkillManager::GetAttackSkillValue() + SkillManager::GetArmorSkillValue() +
                  SkillManager::GetHealthSkillValue(),
              0);
}

TEST_F(SkillManagerTest, WithoutCataloguesTheUnlockIsSkippedButTheNodeIsBought) {
    SkillManager* skills = Make(FiveNodeTree(), false);
    // The root goes first because nodes 3 and 4 are its children and open only once it is bought.
    skills->ClaimSkill(0);
    skills->ClaimSkill(3);
    skills->ClaimSkill(4);
    EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Rocket));
    EXPECT_FALSE(PerksDataAll::IsPerkUnlocked(PerkType::Chest));
    // The purchase is saved even though nothing was unlocked, so these nodes count as bought from
    // now on.
    EXPECT_EQ(Prefs().GetString("PurchasedSkillIndices", ""), "0,3,4");
}

TEST_F(SkillManagerTest, BuyableMeansOpenWithinTheLevelAndAffordable) {
    Prefs().SetString("PurchasedSkillIndices", "0,1");
    SkillManager* skills = Make();
    // Node 2 (Health, level 3, 50 coins) is open; the player is at displayed level 1.
    EXPECT_FALSE(skills->IsBuyable(2, 1000));
    // The profile counts levels from 0 and the displayed level is one more, so a stored 2 just
    // meets the node's minimum of 3.
    Prefs().SetInt("PlayerLevel", 2);  // displayed level 3
    EXPECT_EQ(SkillManager::GetPlayerLevel(), 3);
    // A balance equal to the price is enough; one coin less is not.
    EXPECT_TRUE(skills->IsBuyable(2, 50));
    EXPECT_FALSE(skills->IsBuyable(2, 49));
    EXPECT_FALSE(skills->IsBuyable(1, 1000)) << "already bought";
    // The 10 coins do not reach node 2 at 50, so one cheaper open node is enough for the answer to
    // be yes.
    EXPECT_TRUE(skills->HasBuyableSkill(10)) << "nodes 3 and 4 cost 10";
    EXPECT_FALSE(skills->HasBuyableSkill(9));
}

TEST_F(SkillManagerTest, ASecondManagerRemovesItself) {
    SkillManager* first = Make();
    Make();
    // The first manager must stay the instance right away, even before the frame in which the
    // second one disappears.
    EXPECT_EQ(SkillManager::Instance(), first);
    runtime->Tick();
    std::vector<SkillManager*> all;
    runtime->FindComponents(all, true);
    EXPECT_EQ(all, (std::vector<SkillManager*>{first}));
    EXPECT_EQ(SkillManager::Instance(), first);
}

}  // namespace
}  // namespace game
