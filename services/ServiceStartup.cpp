/*
 * Wires the dispatcher's queue into the engine's frame loop and puts the game context and
 * diagnostics components on one persistent object; the destructor undoes only the hook.
 */
#include "services/ServiceStartup.h"

#include "host/Engine.h"
#include "host/World.h"
#include "services/DiagnosticsManager.h"
#include "services/GameContext.h"
#include "services/GlobalDispatcher.h"

namespace Brindle {

ServiceStartup::ServiceStartup(host::Engine& engine) : engine_(engine) {
  // Comes before the hook is added, so the first queue run finds the dispatcher initialised.
  GlobalDispatcher::Init();
  hook_ = engine_.AddFrameHook([] { GlobalDispatcher::RunQueue(); });
  host::SceneObject& object = engine_.GetWorld().Create("Services");
  engine_.GetWorld().MarkPersistent(object);
  object.AddComponent<GameContext>();                   // fills the global context at once
  object.AddComponent<Plumvale::DiagnosticsManager>();  // starts its features at its Start
  object_ = &object;
}

ServiceStartup::~ServiceStartup() {
  engine_.RemoveFrameHook(hook_);
}

}  // namespace Brindle
