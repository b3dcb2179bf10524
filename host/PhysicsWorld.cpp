/*
 * Fetches the world from the running engine on each call.
 */
#include "host/PhysicsWorld.h"

#include "host/Engine.h"

namespace host {

PhysicsWorld& PhysicsWorld::Current() {
  return Engine::Instance().GetPhysics();
}

}  // namespace host
