#pragma once

#include <cstdint>
#include <string>

#include "host/Routine.h"

namespace Brindle {

// Version fields of the player build, authored with the context; nothing reads them yet.
struct PlayerSettingsData {
  std::string Version = "0";
  int32_t VersionCode = 0;
};

// What the service layer needs from its host: a place where routines resume over frames. The
// service code never names the component behind it, so a test or a tool can host it too.
class IContext {
 public:
  virtual ~IContext() = default;
  virtual const PlayerSettingsData& PlayerSettings() const = 0;
  // Runs the routine to its first suspension now, then once a frame (or when its wait is
  // over) until it ends or is stopped.
  virtual host::RoutineId StartRoutine(host::Routine routine) = 0;
  virtual void StopRoutine(host::RoutineId routine) = 0;
  virtual void StopAllRoutines() = 0;
};

}  // namespace Brindle
