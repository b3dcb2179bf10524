#pragma once

namespace plumvale {

// Builds the play scene from data/scenes/GamePlay.json: camera rig and camera fit, the board
// with its walls, the hole and the slot bar, the pointer input, the session controller, the
// wind and the art helper.
void BuildGamePlayScene();

}  // namespace plumvale
