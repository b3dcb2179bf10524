#pragma once

namespace host {
class Canvas;
}

namespace plumvale {

// The play screen's overlay canvas, over the board: counters, buttons and pages are built
// into it. Laid out for 1080 x 1920 units and scaled halfway (in log space) between the
// screen's width and height, so the same layout fits portrait phones from 3:4 to 9:21 and
// landscape windows. The top band of the screen is the counters' (the camera fit keeps the
// board below it): the coins at the top left, the level and the clock in the middle, the
// pause button in the top right corner (110 units square, 24 from the edges) and the star
// board just left of it.
host::Canvas& BuildPlayHud();

}  // namespace plumvale
