#pragma once

#include "host/Event.h"
#include "host/Ref.h"

namespace host {
class Engine;
class SceneObject;
}  // namespace host

namespace Brindle {

// Starts the service layer on an engine, for the program's whole run: makes the calling
// thread the dispatcher's main thread (GlobalDispatcher::Init), has the engine run the
// dispatcher's queue once every frame, at the engine's frame-hook point (after the input poll
// and the jobs posted to the main thread, before the frame's first Start: work handed over by
// workers is seen by that frame's callbacks), and creates the run-wide "Services" object with
// the game's context and the diagnostics manager, which survives scene loads. Made on the
// main thread before the first scene; the hook goes with it.
class ServiceStartup {
 public:
  explicit ServiceStartup(host::Engine& engine);
  ~ServiceStartup();
  ServiceStartup(const ServiceStartup&) = delete;
  ServiceStartup& operator=(const ServiceStartup&) = delete;

  host::SceneObject* RunWideObject() const { return object_.Get(); }

 private:
  host::Engine& engine_;
  host::Subscription hook_;
  host::Ref<host::SceneObject> object_;
};

}  // namespace Brindle
