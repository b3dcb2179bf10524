#include "app/LevelStart.h"

#include <string>

#include "core/Core.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "host/Behaviour.h"
#include "host/Errors.h"
#include "host/World.h"

namespace plumvale {
namespace {

// Waits for the menu, then plays the chosen level once and removes itself.
class LevelStarter : public host::Behaviour {
 public:
  int32_t index = 0;
  GameMode mode = GameMode::Normal;

  void Update() override {
    MainManager* manager = MainManager::Instance();
    if (Scenes::CurrentScene() != SceneEnum::Menu || manager == nullptr) return;
    host::Destroy(GetObject());
    manager->CurrentMode = mode;
    manager->PlayLevel(index);
  }
};

}  // namespace

void StartLevelOnceMenuIsUp(int32_t level, GameMode mode) {
  const int32_t count = LevelDataBase::Instance().Count();
  if (level < 1 || level > count) {
    throw host::OutOfRangeError("there is no level " + std::to_string(level) +
                                ": the catalogue has levels 1 to " + std::to_string(count));
  }
  // Before the start-up scene has run, it is told to go on to the menu whatever the progress.
  if (Core::Instance() == nullptr) Scenes::SetCatchScene(SceneEnum::Menu);
  auto& object = host::CreateObject("LevelStarter");
  host::DontDestroyOnLoad(object);
  object.AddConfigured<LevelStarter>([&](LevelStarter& starter) {
    starter.index = level - 1;
    starter.mode = mode;
  });
}

}  // namespace plumvale
