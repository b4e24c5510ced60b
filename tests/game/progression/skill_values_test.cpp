// The attack skill strengthens the perks made to scale with it, on the board and when their shot lands.
#include "game/board/gear.h"
#include "game/board/gear_helper.h"
#include "game/progression/skill_manager.h"
#include "tests/game/board/board_rig.h"

namespace game {
namespace {

using testing::BoardTest;

class SkillValues : public BoardTest {
protected:
    // The base set-up runs first, since this code works on the objects it inherits. Only Armor is
    // made to scale, which leaves Coins as the unscaled control, and the stored attack of 50 gives
    // a factor of 1.5.
    void SetUp() override {
        BoardTest::SetUp();
        gm->playerCH->characterData = &fighterRecord;
        helper->Handler = gm->playerCH;
        for (PerkData& p : perks.perks) p.scaledBoost = p.perkType == PerkType::Armor;
        Prefs().SetInt("PREFSATTACK", 50);
    }
    // Kept out of SetUp so that a test can first look at the amount with no manager present.
    void AddSkillManager() {
        runtime->CreateEntity("Skills")->AddComponent<SkillManager>(SkillTreeData{}, &weapons, &perks);
    }
    ItemData fighterRecord;
};

TEST_F(SkillValues, AScalingPerkIsMultipliedByOnePlusTheAttackPercent) {
    AddSkillManager();
    Gear* armour = NewGear(GearType::Perk, 1, kBow, PerkType::Armor);
    Gear* coins = NewGear(GearType::Perk, 1, kBow, PerkType::Coins);
    ASSERT_EQ(armour->Amount, 2);
    // 2 x (1 + 50/100) = 3; a perk that does not scale keeps its 2.
    EXPECT_FLOAT_EQ(armour->GetEffectiveAmount(), 3.0f);
    EXPECT_FLOAT_EQ(coins->GetEffectiveAmount(), 2.0f);

    // The armour is read before the perk is applied, so the test checks the gain of 3 whatever the
    // fighter started with.
    const float before = gm->playerCH->buffsAndParams.Armour;
    helper->ApplyPerk(armour);
    EXPECT_FLOAT_EQ(gm->playerCH->buffsAndParams.Armour, before + 3.0f);
}

TEST_F(SkillValues, WithoutTheSkillTreeOrTheFightersRecordThePlainAmount) {
    Gear* armour = NewGear(GearType::Perk, 1, kBow, PerkType::Armor);
    EXPECT_FLOAT_EQ(armour->GetEffectiveAmount(), 2.0f) << "no skill manager";
    // The manager is added before the record is removed, so in the second check the missing record
    // alone keeps the amount at 2.
    AddSkillManager();
    gm->playerCH->characterData = nullptr;
    EXPECT_FLOAT_EQ(armour->GetEffectiveAmount(), 2.0f) << "no fighter record";
    const float before = gm->playerCH->buffsAndParams.Armour;
    helper->ApplyPerk(armour);
    EXPECT_FLOAT_EQ(gm->playerCH->buffsAndParams.Armour, before + 2.0f);
}

}  // namespace
}  // namespace game
