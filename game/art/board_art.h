// BoardArt: the names and recipes of the board's pictures: gears in layers, motors, cells, locks,
// the sell zone and the markers a gear wears.
//
// A gear on the board is a stack of sprites drawn at one position, all centred (pivot 0.5, 0.5) and
// at kBoardPixelsPerUnit, so they line up at any common scale:
//   GearBody*          the toothed wheel; the only layer that turns (tooth by tooth, kGearTeeth teeth)
//   GearRing(tier)     tier frame around the teeth (none for Normal)
//   GearWeaponHub / GearPerkHub / GearNumberHub
//                      the still hub with the weapon's or perk's glyph, or "+N"
//   GearMeterTrack, GearMeter(fill)
//                      readiness ring round the hub: the track, then the lit part (fill 0..1)
//   GearLevel(level)   the level written in a badge (weapon and perk gears)
//   GearStars(level)   level - 1 stars under the gear
//   GearScrews, GearRv, GearReady
//                      fixed-gear screws, the rewarded-offer marker, the tap-me marker
// At kBoardPixelsPerUnit a gear is kGearCanvasPx canvas pixels across (teeth kGearTipRadiusPx from the
// centre), sized for a cell of kCellPx; scale every layer alike for other cell sizes.
//
// A motor is MotorBase (still), MotorMeterTrack + MotorMeter(fill) (revolution meter, still) and
// MotorArm on top, which turns about the motor's centre: at rotation 0 it points up (+y), its tip
// kMotorArmReachPx from the centre, over the neighbouring cell; positive degrees turn it anticlockwise.
//
// Whole-gear pictures for cards and popups, one sprite each: the catalogue's "gear.weapon.<Type>.<n>"
// (weapon gear at level n, with its tier frame, level and stars), "gear.perk.<Perk>.<n>" and
// "gear.number.<N>"; "bullet.<Type>" is a weapon's projectile, pointing along +x.
#pragma once

#include "engine/render/sprite_library.h"
#include "game/battle/catalogue_types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game::art {

inline constexpr float kBoardPixelsPerUnit = 100.0f;  // one world unit: 100 canvas pixels at 1080x1920
inline constexpr int kGearCanvasPx = 200;
inline constexpr float kGearTipRadiusPx = 84.0f;
inline constexpr float kGearHubRadiusPx = 50.0f;
inline constexpr int kGearTeeth = 16;  // the turn of one step is 360 / kGearTeeth degrees
inline constexpr int kCellPx = 184;
inline constexpr int kMotorCanvasPx = 200;
inline constexpr float kMotorArmReachPx = 150.0f;
inline constexpr int kMeterSteps = 32;  // the meters are painted in this many steps of fill
inline constexpr int kSellWidthPx = 400;
inline constexpr int kSellHeightPx = 184;

// Tooth count of a wheel of tip radius `radius` pixels: bigger wheels get more teeth of the same size.
int TeethForRadius(float radius);

namespace sprites {

// --- Gear layers
std::string GearBodyWeapon();                // "gear/body/weapon"
std::string GearBodyRare();                  // "gear/body/rare": a weapon gear of tier Rare
std::string GearBodyPerk();                  // "gear/body/perk"
std::string GearBodyNumber(int index);       // "gear/body/number/<index>": index = log2 of the value
std::string GearBlack();                     // "gear/black": not connected, or not affordable
std::string GearWeaponHub(WeaponType type);  // "gear/weapon/<Type>"
std::string GearPerkHub(PerkType type);      // "gear/perk/<Perk>"
std::string GearNumberHub();                 // "gear/number": the hub without a number
std::string GearNumberHub(int value);        // "gear/number/<value>": the hub with "+<value>"
std::string GearRing(WeaponTier tier);       // "gear/ring/mid", "gear/ring/rare"; "" for Normal
std::string GearMeterTrack();                // "gear/meter_track"
std::string GearMeter(float fill);           // "gear/meter/<k>", k = round(fill * kMeterSteps)
std::string GearMeterFull();                 // "gear/meter": the full ring
std::string GearLevel(int level);            // "gear/level/<level>"
std::string GearStars(int level);            // "gear/stars/<level>": level - 1 stars
std::string GearStar();                      // "gear/star": one star, for a set of star objects
std::string GearScrews();                    // "board/screws"
std::string GearRv();                        // "board/rv"
std::string GearReady();                     // "board/ready"

// --- Motor
std::string MotorBase();             // "motor/base"
std::string MotorArm();              // "motor/arm"
std::string MotorMeterTrack();       // "motor/meter_track"
std::string MotorMeter(float fill);  // "motor/meter/<k>"

// --- Board
std::string Cell();           // "board/cell"
std::string CellHighlight();  // "board/cell_highlight": the cell under a dragged gear
std::string CellLocked();     // "board/lock": a locked cell; its lower third is left for the price
std::string Sell();           // "board/sell"; the right half is left for the price
std::string SellHighlight();  // "board/sell_highlight": a gear is held over it

// --- Whole pictures
std::string WeaponGearPicture(WeaponType type, int level);  // "gear.weapon.<Type>.<level>"
std::string PerkGearPicture(PerkType type, int level);      // "gear.perk.<Perk>.<level>"
std::string NumberGearPicture(int value);                   // "gear.number.<value>"
std::string Projectile(WeaponType type);                    // "bullet.<Type>"

}  // namespace sprites

// The tier of each weapon, for the whole-gear pictures; Normal where unknown.
using WeaponTiers = std::array<WeaponTier, kWeaponTypeNames.Count()>;

void RegisterBoardSprites(engine::SpriteLibrary& library, const WeaponTiers& tiers = {});

// Paints the named board sprite on a canvas of the size BoardSpriteSpec gives; false for a name that
// is no board sprite. The library's recipes call this, so what a test paints is what the game shows.
bool PaintBoardSprite(std::string_view name, engine::SpritePainter& painter, const WeaponTiers& tiers = {});
engine::SpriteSpec BoardSpriteSpec(std::string_view name);

// One name of every kind above (numbers +1 ... +128, all weapons at levels 1-4, every meter step).
std::vector<std::string> AllBoardSpriteNames();

}  // namespace game::art
