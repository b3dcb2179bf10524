#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace host::bullet {

// Islands of bodies that touch. Bullet's own islands join every pair whose boxes overlap, so in
// a dense pile everything is one island, and one body still rocking keeps all of it awake;
// joining only pairs with contact points lets each settled group sleep on its own. A body
// that starts touching a sleeping one joins its island in the same step and wakes it.
class TouchIslands final : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// The dynamics world with touch islands, and a step that leaves sleeping bodies alone and ends
// with the list of the bodies it left awake.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* configuration);

  // The moving bodies awake after the last step, in the world's order.
  const btAlignedObjectArray<btRigidBody*>& Awake() const { return awake_; }

  // In place of handing poses to motion states (this world's bodies have none, the backend
  // reads their poses), the walk that follows every step lists the bodies left awake.
  void synchronizeMotionStates() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  btAlignedObjectArray<btRigidBody*> awake_;
};

}  // namespace host::bullet
