/*
 * Fills and shows the details popup for one weapon gear. Init looks the gear's record up through
 * Catalogue, lets Describe turn it into texts and pictures without touching the screen, copies
 * those into whichever slots are set, and then activates the root. Close hides the root and
 * forgets the gear. Because slots may be wired late, OnCreate, OnStart and Init each try to wire
 * the close button, and flags keep that from happening twice and keep OnStart from hiding a popup
 * already opened.
 */
#include "game/battle/gear_info_popup.h"

#include "game/board/gear.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace game {

namespace {

// A float as the default number format writes it: the shortest text that reads back as the same float.
std::string DefaultNumber(float value) {
    return fmt::format("{}", value);
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values other than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string GearInfoPopup::CooldownText(float seconds) {
    // Infinity and NaN have no digits, and std::stoll below would throw on their text.
    if (!std::isfinite(seconds)) return DefaultNumber(seconds) + " s";
    // A float is first written with its 7 significant digits, then rounded to one decimal with halves
    // away from zero: 0.35f (0.3499999940...) reads 0.3500000 and shows "0.4".
    const std::string sci = fmt::format("{:.6e}", std::fabs(static_cast<double>(seconds)));
    // Drops the decimal point to get a 7-digit whole number: 12.34f is written "1.234000e+01",
    // which gives digits 1234000 and exponent 1.
    const std::int64_t digits = std::llabs(std::stoll(sci.substr(0, 1) + sci.substr(2, 6)));
    const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    // value = digits x 10^(exponent - 6); tenths = value x 10.
    std::int64_t tenths = 0;
    // Negative for values below 100000, whose digits must then be divided down to tenths. For
    // 12.34f it is -4: 1234000 / 10^4 is 123 with 4000 left, less than half, so the text is "12.3
    // s".
    const int shift = exponent - 5;
    if (shift >= 0) {
        tenths = digits;
        // The bound stops the multiplication long before a 64-bit integer could overflow.
        for (int i = 0; i < shift && tenths < (std::int64_t{1} << 52); ++i) tenths *= 10;
    } else if (shift > -8) {
        // At a shift of -8 or less the value is below 0.01, so tenths stays 0. Otherwise, doubling
        // the remainder tests for a half without fractions: 0.05f leaves 5000000 of 10000000 and
        // rounds up to "0.1 s".
        std::int64_t div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        tenths = digits / div + ((digits % div) * 2 >= div ? 1 : 0);
    }
    // No minus sign is put before a value that rounds to zero: -0.04 shows "0 s".
    std::string text = seconds < 0 && tenths != 0 ? "-" : "";
    text += std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + " s";
}

// Only IceBall and Rocket put extraStat into their text; the other types ignore it.
std::string GearInfoPopup::Description(WeaponType type, float extraStat) {
    switch (type) {
        case WeaponType::Bullet:
            return "Standard high-speed projectile";
        case WeaponType::Arrow:
            return "Classic, reliable ranged shot";
        case WeaponType::Boomerang:
            return "Hits twice \u2013 out and back";
        case WeaponType::Darts:
            return "Rapid-fire needle darts";
        case WeaponType::Harpoon:
            return "Pierces through multiple foes";
        case WeaponType::IceBall:
            return "Freezes enemies for " + DefaultNumber(extraStat) + " s";
        case WeaponType::Javeline:
            return "Heavy throw with massive impact";
        case WeaponType::Kunai:
            return "Quick throw, swift kill";
        case WeaponType::Moltovo:
            return "Ignites the ground on impact";
        case WeaponType::NinjaStar:
            return "Fast as a ninja \u2013 silent and deadly";
        case WeaponType::Rocket:
            return "Area damage \u2013 radius " + DefaultNumber(extraStat);
        case WeaponType::SawBlade:
            return "Spinning blade that causes bleeding";
        case WeaponType::SpikeBall:
            return "Crushes anything in its path";
        case WeaponType::TNT:
            return "Explodes on impact";
        case WeaponType::Torpedo:
            return "High damage burst";
        default:
            return "A trusty weapon for any fight";
    }
}

GearInfoPopup::Shown GearInfoPopup::Describe(const WeaponData& record, int gearLevel,
                                             const SpriteName& placeholder) {
    Shown shown;
    shown.name = Upper(kWeaponTypeNames.Name(record.weaponType));
    shown.tier = std::string(kWeaponTierNames.Name(record.weaponTier));
    shown.reload = DefaultNumber(record.ReloadCount);
    shown.cooldown = CooldownText(record.cooldownTime);
    shown.damage = std::to_string(RoundToEven(record.damageAmount * record.GetDamageMultiplier()));
    shown.summary = Description(record.weaponType, record.ExtraStat);
    // The middle picture is the gear's own level (entry level - 1), the sides the next two levels, so
    // that a level-3 gear with three pictures shows the third in the middle and placeholders beside it.
    const auto& sprites = record.GearSprites;
    const int count = static_cast<int>(sprites.size());
    // Levels below 1 use the first picture and levels above the count use the last. With no
    // pictures the index is 0 and each of the three icons becomes the placeholder.
    const int index = count == 0 ? 0 : std::clamp(gearLevel, 1, count) - 1;
    auto at = [&](int i) { return i < count ? sprites[static_cast<std::size_t>(i)] : placeholder; };
    // The order is left, middle, right, so the next level stands on the left and the one after it
    // on the right. With three pictures at level 2, that is the third, the second and the
    // placeholder.
    shown.icons = {at(index + 1), at(index), at(index + 2)};
    return shown;
}

// The first source that is set wins: the popup's own field, then the game manager's data, then the
// one held by Init. The result may be null, which Init(Gear*) treats as no record.
const WeaponsDataAll* GearInfoPopup::Catalogue() const {
    if (weapons) return weapons;
    if (const GameManager* gm = GameManager::Instance(); gm && gm->AllWeaponData) return gm->AllWeaponData;
    if (const game::Init* init = game::Init::instance()) return init->weaponsDataAll;
    return nullptr;
}

void GearInfoPopup::OnCreate() {
    if (root) root->SetActive(false);
    WireClose();
}

void GearInfoPopup::OnStart() {
    // Init may run before the first frame; without the opened_ test this would hide the popup it
    // has just shown.
    if (root && !opened_) root->SetActive(false);
    WireClose();
}

void GearInfoPopup::WireClose() {
    // The flag is set only once a button exists, so an early call without one leaves later calls
    // free to try again. A second subscription would run Close twice per click.
    if (closeWired_ || !closeBtn) return;
    closeWired_ = true;
    closeBtn->onClick.Subscribe(this, [this] { Close(); });
}

// All refusals come before the first change, so a gear that cannot be shown leaves an open popup
// as it was.
void GearInfoPopup::Init(Gear* gear) {
    if (!gear || gear->gearType != GearType::Weapon) return;
    const WeaponsDataAll* catalogue = Catalogue();
    const WeaponData* record = catalogue ? catalogue->GetWeaponData(gear->weaponType) : nullptr;
    if (!record || record->GearSprites.empty()) return;
    WireClose();
    opened_ = true;
    shownGear = gear;
    const Shown shown = Describe(*record, gear->gearLevel, placeholder);
    // Pairs each slot with its text by address; the pointers are good only while the local shown
    // lives. Slots that are not set are skipped.
    const std::pair<engine::Ref<TextView>*, const std::string*> texts[] = {
        {&nameTxt, &shown.name},         {&tierTxt, &shown.tier},  {&reloadTxt, &shown.reload},
        {&cooldownTxt, &shown.cooldown}, {&dmgTxt, &shown.damage}, {&summaryTxt, &shown.summary}};
    for (const auto& [slot, text] : texts) {
        if (*slot) (*slot)->SetText(*text);
    }
    if (leftIconImg) leftIconImg->SetSprite(shown.icons[0]);
    if (iconImg) iconImg->SetSprite(shown.icons[1]);
    if (rightIconImg) rightIconImg->SetSprite(shown.icons[2]);
    // Activated last, so the popup does not appear with the previous gear's texts.
    if (root) root->SetActive(true);
}

// Texts and pictures stay in their slots, and the next Init overwrites them.
void GearInfoPopup::Close() {
    shownGear.Reset();
    if (root) root->SetActive(false);
}

// Also false when the root itself is active but a parent is not.
bool GearInfoPopup::IsOpen() const {
    return root && root->ActiveInHierarchy();
}

}  // namespace game
