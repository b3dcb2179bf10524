#pragma once

#include <memory>

#include "host/Behaviour.h"
#include "services/LogFeature.h"

namespace Plumvale {

// A run-wide object that starts the error-log and crash-logger features, in that order, with
// the global context when it starts (after every object of its scene, the game's context
// among them, has been created). A feature left out (null) is skipped.
class DiagnosticsManager : public host::Behaviour {
 public:
  void Start() override;

  std::shared_ptr<Brindle::LogFeature> _ErrorLogFeature;
  std::shared_ptr<Brindle::LogFeature> _CrashLoggerFeature;
};

}  // namespace Plumvale
