#pragma once

namespace plumvale {

// The menu scene, from data/scenes/Menu.json: the level map on the curved world (camera rig,
// one node per level, the scenery strip on both sides of the road), the mode selector, the
// intro page, and the main menu that ties them together.
void BuildMenuScene();

// The layer the map's nodes are on: the tap ray sees only it.
inline constexpr int MENU_NODE_LAYER = 9;

}  // namespace plumvale
