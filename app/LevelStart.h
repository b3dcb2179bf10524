#pragma once

#include <cstdint>

#include "core/GameMode.h"

namespace plumvale {

// Starts level `level` (1-based, as players count) in `mode` as soon as the menu is up, for a
// new and a returning player alike, without touching the player's stored progress or mode:
// the start-up scene is told to go on to the menu, and a run-wide helper object plays the
// level from there and goes. Call once the engine exists and before the first scene loads.
// Throws host::OutOfRangeError, changing nothing, when the catalogue has no such level.
void StartLevelOnceMenuIsUp(int32_t level, GameMode mode);

}  // namespace plumvale
