#pragma once

class IntroPage;
class MenuGameSelector;
class PlayPages;
namespace host {
class Canvas;
}

namespace plumvale {

// The play screen around the board, from sections "Hud" and "Pages" of the play scene's values
// (data/scenes/GamePlay.json): in the HUD canvas `hud` the level number, clock, moves left and
// pause button, and the pages' canvas (pause page, win page, game-over page, out-of-moves and
// out-of-time pages). Returns the component through which the session reaches them.
PlayPages& BuildPlayPages(host::Canvas& hud);

// The menu's screens from data/scenes/Menu.json: the intro page on a canvas of its own, and the
// mode selector at the bottom of the buttons' canvas `map` (its top right corner stays free for
// the settings button; the coin counter has the top left).
struct MenuPages {
  IntroPage* intro = nullptr;
  MenuGameSelector* selector = nullptr;
};
MenuPages BuildMenuPages(host::Canvas& map);

}  // namespace plumvale
