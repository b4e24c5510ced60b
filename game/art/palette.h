// Palette: the game's colours. Every painted sprite, panel and text takes its colours from here, so
// the whole picture reads as one set: dark blue-grey grounds, warm metals, and a few clear accents.
#pragma once

#include "engine/core/color.h"
#include "engine/render/shade.h"

namespace game::art::Palette {

using engine::Color;

// --- Grounds, darkest first
inline constexpr Color Night = Color::Rgb(0x10131F);       // letterbox bars, deepest shadow
inline constexpr Color Ink = Color::Rgb(0x1B2132);         // screen background
inline constexpr Color Slate = Color::Rgb(0x283149);       // panels
inline constexpr Color SlateLight = Color::Rgb(0x3A4566);  // raised panels, cells
inline constexpr Color Dusk = Color::Rgb(0x56628A);        // borders, disabled controls

// --- Metals (gears, machines)
inline constexpr Color Steel = Color::Rgb(0x8E9AB3);
inline constexpr Color SteelLight = Color::Rgb(0xCBD4E4);
inline constexpr Color Brass = Color::Rgb(0xD6A23E);
inline constexpr Color Copper = Color::Rgb(0xC7683A);
inline constexpr Color Iron = Color::Rgb(0x5B6478);

// --- Accents
inline constexpr Color Gold = Color::Rgb(0xFFCF4A);       // coins, stars, highlights
inline constexpr Color Ember = Color::Rgb(0xE8484F);      // health, danger, enemies
inline constexpr Color Leaf = Color::Rgb(0x4FC466);       // success, confirm, heal
inline constexpr Color Sky = Color::Rgb(0x3E9FF0);        // primary actions, information
inline constexpr Color Aqua = Color::Rgb(0x52DDE6);       // diamonds
inline constexpr Color Violet = Color::Rgb(0x9A68EE);     // epic
inline constexpr Color Tangerine = Color::Rgb(0xF58A2E);  // warnings, fire

// --- Text
inline constexpr Color Cream = Color::Rgb(0xF6EEDC);    // main text on dark grounds
inline constexpr Color Mist = Color::Rgb(0xA7B0C6);     // secondary text
inline constexpr Color Outline = Color::Rgb(0x0B0D15);  // outlines around icons and labels

// --- Light and shade laid over any colour
inline constexpr Color Shadow = Color{0.0f, 0.0f, 0.03f, 0.38f};
inline constexpr Color Highlight = Color{1.0f, 1.0f, 1.0f, 0.42f};

// Moves a colour towards white (amount > 0) or black (amount < 0), keeping its alpha.
using engine::Shade;

}  // namespace game::art::Palette
