/*
 * Ties the component's lifetime to the global context slot and passes routine calls on to the
 * engine's behaviour base.
 */
#include "services/GameContext.h"

#include "services/ApplicationInfo.h"
#include "services/Errors.h"
#include "services/GlobalContext.h"

namespace Brindle {

const PlayerSettingsData& GameContext::PlayerSettings() const {
  throw NotImplementedError("GameContext.PlayerSettings is not implemented.");
}

host::RoutineId GameContext::StartRoutine(host::Routine routine) {
  // The base is named explicitly: a plain StartRoutine would call this override again without end.
  return host::Behaviour::StartRoutine(std::move(routine));
}

void GameContext::StopRoutine(host::RoutineId routine) {
  host::Behaviour::StopRoutine(routine);
}

void GameContext::StopAllRoutines() {
  host::Behaviour::StopAllRoutines();
}

void GameContext::OnCreate() {
  GlobalContext::Set(this);
  ApplicationInfo::AutoSetup();
}

void GameContext::OnDestroy() {
  // Clears the slot only while it still holds this object, so a context set later stays.
  if (GlobalContext::Get() == this) GlobalContext::Set(nullptr);
}

}  // namespace Brindle
