#pragma once

class PlayPages;
namespace host {
class DataReader;
}

namespace plumvale {

// The play screen around the board, from sections "Hud" and "Pages" of the play scene's values
// (data/scenes/GamePlay.json): the HUD canvas (level number, clock, moves left, pause button)
// and the pages' canvas (pause page, win page, game-over page, out-of-moves and out-of-time
// pages). Returns the component through which the session reaches them.
PlayPages& BuildPlayPages(const host::DataReader& scene);

// The menu's intro page and what offers it the next level, from data/scenes/Menu.json.
void BuildMenuPages();

}  // namespace plumvale
