// A few plain colours for the runtime's tests, which know nothing of the game's palette.
#pragma once

#include "engine/core/color.h"

namespace testcolours {

// Being inline constexpr, these have one definition shared by all the tests that include the
// header, and can initialise other constants.
inline constexpr engine::Color kNight = engine::Color::Rgb(0x101420);
inline constexpr engine::Color kSlate = engine::Color::Rgb(0x283048);
inline constexpr engine::Color kSlateLight = engine::Color::Rgb(0x3C4868);
inline constexpr engine::Color kCream = engine::Color::Rgb(0xF4ECDC);
inline constexpr engine::Color kMist = engine::Color::Rgb(0xA8B0C8);
inline constexpr engine::Color kSky = engine::Color::Rgb(0x409CF0);
inline constexpr engine::Color kEmber = engine::Color::Rgb(0xE84850);
// Doubles as the test screen's button colour through kButtonColor.
inline constexpr engine::Color kLeaf = engine::Color::Rgb(0x50C468);
inline constexpr engine::Color kGold = engine::Color::Rgb(0xFFD04C);
inline constexpr engine::Color kViolet = engine::Color::Rgb(0x9868EC);
inline constexpr engine::Color kTangerine = engine::Color::Rgb(0xF48C30);
// Brass, copper and steel are the bodies of test wheels 1, 2 and 3, whose gradients and outlines
// are shaded from them.
inline constexpr engine::Color kBrass = engine::Color::Rgb(0xD4A040);
inline constexpr engine::Color kCopper = engine::Color::Rgb(0xC86838);
inline constexpr engine::Color kSteel = engine::Color::Rgb(0x8C98B4);

}  // namespace testcolours
