// The start-up scene's values (data/scenes/Core.json): the game boots from them and goes on to
// the scene they name, for a while.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "host/SceneLoader.h"

namespace {

constexpr int FRAMES = 30;  // the start-up scene, and the one it sends the player to

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Content().PutResource("scenes/Core.json", data, size);
  fuzz::BoundaryWatch watch;
  fuzz::HeadlessEngine engine;
  fuzz::UseGameScenes(*engine);
  // The start-up may refuse its values by throwing an engine error, or the frame loop catches
  // and logs it.
  fuzz::Loads([&] {
    engine->Scenes().LoadFirstScene();
    engine.Frames(FRAMES);
  });
  return 0;
}
