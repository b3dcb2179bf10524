#pragma once

#include "host/Canvas.h"

namespace plumvale {

// The canvas of the game's screens at `sortOrder`: laid out for a portrait phone of 1080 x 1920
// units and expanded, so the whole reference layout fits on every screen (3:4 to 9:21 upright,
// and landscape windows) and the canvas grows past it the other way. Sort orders: the play
// screen 10, its pages 30, the menu's pages 30, the coin counter and flying coins 40, the
// curtain 100.
host::CanvasDef ScreenCanvas(int sortOrder);

// The play screen's overlay canvas over the board (ScreenCanvas 10): the counters and the pause
// button are built into it. The top band of the screen is the counters' (the camera fit keeps the
// board below it): the coins at the top left, the level and the clock in the middle, the
// pause button in the top right corner (110 units square, 24 from the edges) and the star
// board just left of it.
host::Canvas& BuildPlayHud();

}  // namespace plumvale
