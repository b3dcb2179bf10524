// The play scene's values (data/scenes/GamePlay.json) as the game uses them: the game boots
// through its start-up scene and menu into a level, whose scene builder reads the camera rig and
// its aspect tables, the board, the hole and the slot bar (with their pools and trigger
// volumes), the session, input and wind values and the tutorial places; then the level runs for
// a while, its camera fitted to the screen. The level has no items (fuzz::UseGameScenes
// says why). The mode follows the input's length, so both the hole and the slot bar are met.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/GamePlayScene.h"
#include "app/LevelStart.h"
#include "core/GameMode.h"
#include "core/MainManager.h"
#include "host/PrefStore.h"
#include "host/SceneLoader.h"

namespace {

constexpr int MAX_FRAMES = 120;  // boot, menu, the level's intro and its first second of play

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Content().PutResource("scenes/GamePlay.json", data, size);
  fuzz::BoundaryWatch watch;
  fuzz::HeadlessEngine engine;
  fuzz::UseGameScenes(*engine);
  // The game's builder, watched: an engine error is the scene refusing its values (the frame
  // loop logs it, or the start-up stops with it); what else it throws reaches the boundary and
  // the watch.
  bool refused = false;
  engine->Scenes().Register("GamePlay", [&refused] {
    try {
      plumvale::BuildGamePlayScene();
    } catch (const host::Error&) {
      refused = true;
      throw;
    }
  });
  const GameMode mode = size % 2 == 0 ? GameMode::Normal : GameMode::Tripple;
  host::Prefs::SetInt(MainManager::CURRENT_MODE_KEY, static_cast<int32_t>(mode));
  plumvale::StartLevelOnceMenuIsUp(1, mode);
  fuzz::Loads([&] {
    engine->Scenes().LoadFirstScene();
    for (int frame = 0; frame < MAX_FRAMES && !refused; ++frame) engine.Frames(1);
  });
  return 0;
}
