// The weapon gear's details popup: what it shows for a gear, its pictures at the ends of the sprite
// list, its number formats, and the gears it ignores.
#include "game/battle/gear_info_popup.h"
#include "game/board/gear.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;

// Fixture with a real popup wired to bare views. A test writes weapon records into the catalogue,
// calls Init with a gear and reads the result back from the views.
class GearInfoPopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        // Empty slots, indexed by the weapon type's number; a type without a call to Record has no
        // data.
        catalogue.weapons.assign(30, std::nullopt);
        engine::Entity* host = runtime->CreateEntity("Popup");
        popupRoot = runtime->CreateEntity("PopupRoot");
        auto text = [&](const char* name) { return runtime->CreateEntity(name)->AddComponent<TextView>(); };
        auto icon = [&](const char* name) { return runtime->CreateEntity(name)->AddComponent<IconView>(); };
        // The screens wire the slots after adding the popup, before its first frame.
        popup = host->AddComponent<GearInfoPopup>();
        popup->root = popupRoot;
        popup->closeBtn = runtime->CreateEntity("Close")->AddComponent<ButtonView>();
        popup->leftIconImg = icon("Left");
        popup->iconImg = icon("Middle");
        popup->rightIconImg = icon("Right");
        // The name expected in a side icon when the sprite list has no picture for it.
        popup->placeholder = "placeholder";
        popup->nameTxt = text("Name");
        popup->tierTxt = text("Tier");
        popup->reloadTxt = text("Reload");
        popup->cooldownTxt = text("Cooldown");
        popup->dmgTxt = text("Damage");
        popup->summaryTxt = text("Summary");
        // The popup holds a pointer, not a copy, so records a test writes or edits later are seen
        // by its next Init.
        popup->weapons = &catalogue;
        runtime->Tick();  // its first frame hides the root and wires the close button
    }
    // Stores a fresh record, dropping everything an earlier one for the same type held. The
    // returned reference is the catalogue's own entry, so a test can adjust its figures
    // afterwards; it stays valid because the list is never resized after SetUp.
    WeaponData& Record(WeaponType type, std::vector<SpriteName> sprites) {
        WeaponData w;
        w.weaponType = type;
        w.GearSprites = std::move(sprites);
        auto& slot = catalogue.weapons[static_cast<std::size_t>(type)];
        slot = w;
        return *slot;
    }
    // The gear stands in no board cell and no frame runs, so the popup sees just the three values
    // set here.
    Gear* MakeGear(WeaponType type, int level, GearType kind = GearType::Weapon) {
        auto* g = runtime->CreateEntity("Gear")->AddComponent<Gear>();
        g->gearType = kind;
        g->weaponType = type;
        g->gearLevel = level;
        return g;
    }
    // In the order left, middle, right, which is how the expected triples are written.
    std::array<SpriteName, 3> Icons() const {
        return {popup->leftIconImg->Sprite(), popup->iconImg->Sprite(), popup->rightIconImg->Sprite()};
    }

    WeaponsDataAll catalogue;
    GearInfoPopup* popup = nullptr;
    engine::Entity* popupRoot = nullptr;
};

TEST_F(GearInfoPopupTest, ShowsTheGearsStatsAndCloses) {
    WeaponData& hammer = Record(WeaponType::WoodenHammer, {"h1", "h2", "h3", "h4"});
    hammer.weaponTier = WeaponTier::Mid;
    hammer.ReloadCount = 4;
    hammer.cooldownTime = 1.6f;
    hammer.damageAmount = 56;
    EXPECT_FALSE(popup->IsOpen()) << "hidden at creation";
    Gear* gear = MakeGear(WeaponType::WoodenHammer, 1);
    popup->Init(gear);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->shownGear.Get(), gear);
    // The name is the type's name in capitals, with no space between its words.
    EXPECT_EQ(popup->nameTxt->Text(), "WOODENHAMMER");
    EXPECT_EQ(popup->tierTxt->Text(), "Mid");
    EXPECT_EQ(popup->reloadTxt->Text(), "4");
    EXPECT_EQ(popup->cooldownTxt->Text(), "1.6 s");
    EXPECT_EQ(popup->dmgTxt->Text(), "56");
    EXPECT_EQ(popup->summaryTxt->Text(), "A trusty weapon for any fight");
    // A level-1 gear shows its own picture in the middle and the next two levels beside it.
    EXPECT_EQ(Icons(), (std::array<SpriteName, 3>{"h2", "h1", "h3"}));
    // Closing must do both: hide the root and forget the gear, or shownGear would keep naming a
    // gear that is no longer on display.
    EXPECT_TRUE(popup->closeBtn->Press());
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->shownGear.Get(), nullptr);
}

TEST_F(GearInfoPopupTest, PicturesAtTheEndOfTheSpriteList) {
    Record(WeaponType::Spear, {"s1", "s2", "s3"});
    struct Case {
        int level;
        std::array<SpriteName, 3> icons;  // left, middle, right
    };
    // The middle picture has index level - 1, held within the list; the left one is the next index
    // and the right one the index after that. Level 2 gives s2 in the middle, s3 on the left, and
    // on the right index 3, past the end. Level 0 is held at index 0 and so looks like level 1.
    const Case cases[] = {
        {3, {"placeholder", "s3", "placeholder"}},  // the third sprite, placeholders on both sides
        {2, {"s3", "s2", "placeholder"}},
        {4, {"placeholder", "s3", "placeholder"}},  // beyond the list: its last picture
        {0, {"s2", "s1", "s3"}},
    };
    // The popup stays open from one case to the next, so each Init must rewrite all three icons; a
    // picture left over from the previous case would fail the comparison.
    for (const Case& c : cases) {
        popup->Init(MakeGear(WeaponType::Spear, c.level));
        EXPECT_EQ(Icons(), c.icons) << "level " << c.level;
    }
    // The new record replaces the three sprites. Level 2 asks for index 1 in a list of one, so the
    // middle falls back to index 0 and neither side has a picture.
    Record(WeaponType::Spear, {"only"});
    popup->Init(MakeGear(WeaponType::Spear, 2));
    EXPECT_EQ(Icons(), (std::array<SpriteName, 3>{"placeholder", "only", "placeholder"}));
}

TEST_F(GearInfoPopupTest, DamageRoundsHalvesToEven) {
    WeaponData& w = Record(WeaponType::Arrow, {"a"});
    struct Case {
        float base, multiplier;
        const char* shown;
    };
    // 25 x 1.5 = 37.5 -> 38 (even); 26 x 1.25 = 32.5 -> 32 (even); 20 x 1.2 = 24.0000005 -> 24.
    for (const Case c :
         {Case{25, 1.5f, "38"}, Case{26, 1.25f, "32"}, Case{20, 1.2f, "24"}, Case{0, 3, "0"}}) {
        // Both factors are set before Init, which works out the text; changing them afterwards
        // would not alter what is shown. The reference w edits the same record in each round.
        w.damageAmount = c.base;
        // The key ends in the weapon's name, so the multiplier applies to this weapon only and
        // must match the type of the gear shown.
        Prefs().SetFloat("WeaponDamageMul_Arrow", c.multiplier);
        popup->Init(MakeGear(WeaponType::Arrow, 1));
        EXPECT_EQ(popup->dmgTxt->Text(), c.shown) << c.base << " x " << c.multiplier;
    }
}

TEST_F(GearInfoPopupTest, CooldownKeepsOneDecimalWithHalvesAwayFromZero) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // 0.15f is 0.15000000596...: 0.2. 0.35f is 0.34999999403... but its seven digits read 0.3500000,
    // so it shows 0.4 like the text the designer typed. 2.25 is exact and goes away from zero: 2.3.
    const Case cases[] = {{0.15f, "0.2 s"}, {0.35f, "0.4 s"}, {2.25f, "2.3 s"},
                          {1.0f, "1 s"},    {0.0f, "0 s"},    {0.04f, "0 s"},
                          {4.0f, "4 s"},    {0.96f, "1 s"},   {12.34f, "12.3 s"}};
    // A decimal of zero is dropped after rounding, not before: 0.96 becomes 1.0 and shows as 1 s,
    // and 0.04 becomes 0.0 and shows as 0 s.
    for (const Case& c : cases) EXPECT_EQ(GearInfoPopup::CooldownText(c.seconds), c.shown) << c.seconds;
}

TEST_F(GearInfoPopupTest, DescriptionsWithTheirStatAndEnDashes) {
    // The stat is written without needless decimals: 3 stays 3, while 2.5 keeps its half.
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::IceBall, 3), "Freezes enemies for 3 s");
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::IceBall, 2.5f), "Freezes enemies for 2.5 s");
    // The dash is spelled as bytes, so the expectation does not depend on the source file's
    // encoding. A hex escape swallows all hex digits that follow it; the space ends it here.
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::Rocket, 10), "Area damage \xE2\x80\x93 radius 10");
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::Boomerang, 0), "Hits twice \xE2\x80\x93 out and back");
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::NinjaStar, 0),
              "Fast as a ninja \xE2\x80\x93 silent and deadly");
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::Knife, 0), "A trusty weapon for any fight");
    // The stat of 15 is passed but does not appear, since this text has no place for it.
    EXPECT_EQ(GearInfoPopup::Description(WeaponType::Torpedo, 15), "High damage burst");
}

TEST_F(GearInfoPopupTest, GearsWithoutAWeaponPictureShowNothing) {
    Record(WeaponType::Bullet, {});
    // Arrow has a usable picture, so the Perk and Number gears below can only be refused for their
    // kind. Bullet has a record with an empty list and Darts none at all, which are two separate
    // ways of lacking a picture.
    Record(WeaponType::Arrow, {"a1"});
    popup->Init(nullptr);
    popup->Init(MakeGear(WeaponType::Arrow, 1, GearType::Perk));
    popup->Init(MakeGear(WeaponType::Arrow, 1, GearType::Number));
    popup->Init(MakeGear(WeaponType::Bullet, 1));  // a record without gear pictures
    popup->Init(MakeGear(WeaponType::Darts, 1));   // no record
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->shownGear.Get(), nullptr);
    // Still empty, so no ignored gear got as far as writing its name before being turned away.
    EXPECT_EQ(popup->nameTxt->Text(), "");
}

}  // namespace
}  // namespace game
