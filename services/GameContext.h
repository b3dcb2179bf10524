#pragma once

#include "host/Behaviour.h"
#include "services/IContext.h"

namespace Brindle {

// The game's context: a component on a run-wide object. It fills the global context when it
// is created (and empties it when it goes, so nothing points at a destroyed component), and
// captures the application information. Routines started through it are this component's
// engine routines, so they end with it.
class GameContext : public host::Behaviour, public IContext {
 public:
  // Throws NotImplementedError: the game has no player settings to give.
  const PlayerSettingsData& PlayerSettings() const override;
  host::RoutineId StartRoutine(host::Routine routine) override;
  void StopRoutine(host::RoutineId routine) override;
  void StopAllRoutines() override;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Brindle
