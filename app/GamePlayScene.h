#pragma once

namespace plumvale {

// Builds the play scene from data/scenes/GamePlay.json: camera rig and camera fit, the board
// with its walls, the hole and the slot bar, the pointer input and the session controller.
void BuildGamePlayScene();

}  // namespace plumvale
