#pragma once

class Harvest;
class HouseAdPage;
class HouseBannerStrip;
class IntroPage;
class StarChestMenu;
class MenuGameSelector;
class MenuSettings;
class PairTutorial;
class PlayPages;
class PointingHand;
class SlotsManager;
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

// The lessons of the first level, from section "Tutorials" of the play scene's values, on a
// canvas of their own between the HUD and the pages: the pair-mode pages and glow, the
// triple-mode pages (the bar of `slots` lit on the second), and the pointing hand. Each decides
// at its start whether it is needed and removes itself when not.
struct PlayTutorialParts {
  PairTutorial* pair = nullptr;
  PointingHand* hand = nullptr;
};
PlayTutorialParts BuildPlayTutorials(const SlotsManager* slots);

// The menu's screens from data/scenes/Menu.json: the intro page on a canvas of its own, and the
// mode selector at the bottom of the buttons' canvas `map` (its top right corner stays free for
// the settings button; the coin counter has the top left).
struct MenuPages {
  IntroPage* intro = nullptr;
  MenuGameSelector* selector = nullptr;
};
MenuPages BuildMenuPages(host::Canvas& map);

// The menu's settings (MenuSettings), from section "Settings" of data/scenes/Menu.json: the
// settings button in the top right corner of its own canvas, and the page it opens, with the
// music and sound-effect switches and a close button.
MenuSettings& BuildMenuSettings();

// The plant field's harvest (Harvest), from section "Harvest" of data/scenes/Menu.json: the
// harvest button under the coin counter on the buttons' canvas `map` (its lock and ready faces,
// the coins waiting) and, on a canvas of its own, the harvest page with its total, claim and
// close buttons.
Harvest& BuildHarvest(host::Canvas& map);
// The star chest's widget (StarChestMenu), from section "StarChest" of data/scenes/Menu.json:
// under the settings button on the buttons' canvas `map`, the progress board or the open
// button, and, on a canvas of its own, the chest page: the chest and its spinning light, the
// offer, and the open, claim and close buttons.
StarChestMenu& BuildStarChest(host::Canvas& map);
// The lamp and tornado buttons in the bottom corners of the HUD canvas `hud`, from section
// "Hud.PowerUps": each a round button with its picture and stock badge, and the locked plate
// naming its level that stands there until the power-up is offered.
// `bottomBand`: canvas units along the bottom of the screen left to the banner.
PowerUpManager& BuildPowerUpButtons(host::Canvas& hud, float bottomBand = 0.0f);

// The full-screen house ad (interstitial and rewarded video), from section "HouseAds" of
// data/scenes/Core.json, on a run-wide canvas above the play screen's pages and the coin
// counter, below the curtain.
HouseAdPage& BuildHouseAdPage();
// The banner strip along the bottom of the HUD canvas `hud`, from section "Hud.Banner" of the
// play scene's values; its height in canvas units is the band the rest of the screen leaves.
struct BannerParts {
  HouseBannerStrip* strip = nullptr;
  float height = 0.0f;  // canvas units
};
BannerParts BuildHouseBanner(host::Canvas& hud);

}  // namespace plumvale
