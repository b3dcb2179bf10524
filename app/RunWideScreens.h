#pragma once

class BlackPage;

namespace plumvale {

// The user interface of the start-up scene that lives for the whole run: a canvas with the coin
// counter (CoinSystem) and the pool of flying coins (CoinVisualizer), and the loading curtain
// on a canvas above everything, laid out from the wallet's and the flights' values in
// scenes/Core.json. Returns the curtain, for the core object.
BlackPage& BuildRunWideScreens();

}  // namespace plumvale
