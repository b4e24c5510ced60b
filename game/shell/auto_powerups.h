// How the built-in player chooses on the powerup panel: the dearest card it can pay for, or back to
// the fight when it can pay for none. The caller taps the chosen button with the finger, as a player.
#pragma once

namespace game {

class ButtonView;
class PowerUpContainer;

// The button of the open panel to tap; none when the panel is not waiting for a choice.
ButtonView* ChoosePowerupButton(PowerUpContainer& panel);

}  // namespace game
