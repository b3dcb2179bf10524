#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace plumvale {

// What a check of a content root found.
struct ContentReport {
  // One line per problem, "FILE: MEMBER: PROBLEM", in the order the files are read.
  std::vector<std::string> problems;
  // What was read, for the summary of a clean check.
  size_t levels = 0;
  size_t itemKinds = 0;
  size_t scenes = 0;
  size_t controllers = 0;
};

// Reads every content file the game reads, with the game's own loaders, as a start of the game
// would: the level catalogue with the checks of its tools (names, the item kinds it names,
// tutorial places, the economy table), every item recipe in items/, the values of the scenes
// that have any (scenes/Core.json, scenes/GamePlay.json) and the animator controllers
// (animations.json), including the controllers the scenes name. When all of that reads, the game
// is then played headless from its start-up scene into level 1 of each mode on a throw-away
// store, so the values the scenes read while they are built and started (pages, HUD, wallet,
// stars, menu) are checked by the code that uses them. Nothing stays cached: the check sees the
// files as they are now. Call it with no engine running (the boot makes its own and clears the
// resource cache).
ContentReport CheckContent(const std::filesystem::path& contentRoot);

}  // namespace plumvale
