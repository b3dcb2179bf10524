#pragma once

#include <memory>

#include "host/PhysicsWorld.h"

namespace host {

// The engine's physics world over Bullet, for Backends::physics.
std::unique_ptr<PhysicsWorld> MakeBulletPhysics(const PhysicsSettings& settings = {});

}  // namespace host
