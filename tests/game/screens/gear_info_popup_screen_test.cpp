// The gear details popup on the real battle screen: opened on a weapon gear it shows the record's
// figures and pictures, and its close button hides it.
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "game/battle/gear_info_popup.h"
#include "game/board/gear.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;

TEST_F(BattleTest, TheGearPopupShowsAWeaponGearAndCloses) {
    EnterBattle();
    GearInfoPopup* popup = gm->gearInfoPopup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->root);
    EXPECT_FALSE(popup->root->ActiveSelf()) << "hidden until a gear is opened";

    auto* gear = runtime->CreateEntity("RocketGear")->AddComponent<Gear>();
    gear->gearType = GearType::Weapon;
    gear->weaponType = WeaponType::Rocket;
    gear->gearLevel = 2;
    gm->OpenGearPopup(gear);
    runtime->Tick();

    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->root->ActiveInHierarchy());
    // The shipped Rocket: Rare, reload 9, cooldown 4 s, damage 110 x multiplier 1, radius 10.
    EXPECT_EQ(popup->nameTxt->Text(), "ROCKET");
    EXPECT_EQ(popup->tierTxt->Text(), "Rare");
    EXPECT_EQ(popup->reloadTxt->Text(), "9");
    EXPECT_EQ(popup->cooldownTxt->Text(), "4 s");
    EXPECT_EQ(popup->dmgTxt->Text(), "110");
    EXPECT_EQ(popup->summaryTxt->Text(), "Area damage \u2013 radius 10");
    // Four gear pictures: a level-2 gear shows its own in the middle and levels 3 and 4 beside it.
    EXPECT_EQ(popup->iconImg->Sprite(), "gear.weapon.Rocket.2");
    EXPECT_EQ(popup->leftIconImg->Sprite(), "gear.weapon.Rocket.3");
    EXPECT_EQ(popup->rightIconImg->Sprite(), "gear.weapon.Rocket.4");
    // The drawn image follows its slot.
    const auto* middle = popup->iconImg->GetEntity().GetComponent<engine::UiImage>();
    ASSERT_TRUE(middle->sprite);
    EXPECT_EQ(middle->sprite->name, runtime->Get<engine::SpriteLibrary>().Has("gear.weapon.Rocket.2")
                                        ? "gear.weapon.Rocket.2"
                                        : "shape/circle")
        << "a picture the art does not paint falls back to the placeholder";

    ASSERT_TRUE(popup->closeBtn->Press());
    runtime->Tick();
    EXPECT_FALSE(popup->root->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
