#pragma once

class PlayPages;
class PowerUpManager;
namespace host {
class Canvas;
}

namespace plumvale {

// The play screen around the board, from sections "Hud" and "Pages" of the play scene's values
// (data/scenes/GamePlay.json): in the HUD canvas `hud` the level number, clock, moves left and
// pause button, and the pages' canvas (pause page, win page, game-over page, out-of-moves and
// out-of-time pages). Returns the component through which the session reaches them.
PlayPages& BuildPlayPages(host::Canvas& hud);

// The lamp and tornado buttons in the bottom corners of the HUD canvas `hud`, from section
// "Hud.PowerUps": each a round button with its picture and stock badge, and the locked plate
// naming its level that stands there until the power-up is offered.
PowerUpManager& BuildPowerUpButtons(host::Canvas& hud);

// The menu's intro page and what offers it the next level, from data/scenes/Menu.json.
void BuildMenuPages();

}  // namespace plumvale
