#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>

#include "host/backends/bullet/PairIndex.h"

namespace host::bullet {

// The contact solver, with sleeping bodies held still: a sleeping body that an awake one
// touches is a fixed body of the solve (as the ground is), so what rests on a sleeping pile
// rests on it as on a floor and nothing of the pile is solved or moved.
class SleepingHeldSolver final : public btSequentialImpulseConstraintSolver {
 protected:
  void convertContacts(btPersistentManifold** manifolds, int count,
                       const btContactSolverInfo& info) override;

 private:
  btCollisionObject fixedStandIn_;
  btAlignedObjectArray<btCollisionObject*> held_;  // scratch: the sleeping bodies of a solve
};

// The dynamics world with bodies that sleep one by one, and a step that leaves sleeping bodies
// alone and ends with the list of the bodies it left awake.
//
// Bullet's islands sleep as a whole: in a pile every item touches others, so the pile is one
// island, and one body still rocking anywhere in it keeps all of it awake and solved; the more
// items, the surer that one of them rocks, and the step's cost grows with the whole board.
// Here a body sleeps once it has been slower than its sleeping thresholds for the sleep time,
// whatever it touches, and is then held still for the bodies that rest on it or lean on it.
// A body wakes when something moves it (a force, a teleport, a removed or moved support, all
// woken by the backend) or when a body that touches it moves faster than that body's sleeping
// thresholds after a step's solve (which also catches a support knocked away in that step).
// So a tap wakes the items around it and what they disturb, and the rest of the pile sleeps.
//
// A step costs what moves: its contact queries, its solve and its wake checks visit the pairs
// of the awake bodies (found through the pair index) and the contacts of those pairs, never
// every pair and contact of the world.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
            SleepingHeldSolver* solver, btCollisionConfiguration* configuration);
  ~StepWorld() override;
  StepWorld(const StepWorld&) = delete;
  StepWorld& operator=(const StepWorld&) = delete;

  // Wakes the sleeping bodies that touch `object` (with contact points between them): what rests
  // on it or leans on it, when it is about to go or change.
  void WakeTouching(const btCollisionObject& object);

  // Contact queries of pairs run by the steps so far.
  int64_t Queries() const { return queries_; }

  // The moving bodies awake after the last step, in the world's order.
  const btAlignedObjectArray<btRigidBody*>& Awake() const { return awake_; }

  // In place of handing poses to motion states (this world's bodies have none, the backend
  // reads their poses), the walk that follows every step lists the bodies left awake.
  void synchronizeMotionStates() override;
  // The boxes and the broadphase as the stock version has them, then the contact queries of the
  // pairs that have a moving body, each once.
  void performDiscreteCollisionDetection() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Sleeping is decided per body, so there are no islands to build.
  void calculateSimulationIslands() override {}
  void solveConstraints(btContactSolverInfo& info) override;
  void updateActivationState(btScalar timeStep) override;

 private:
  bool FarApart(const btBroadphaseProxy& a, const btBroadphaseProxy& b,
                btCollisionAlgorithm* algorithm);

  btCollisionDispatcher* dispatcher_;
  PairIndex pairs_;
  btAlignedObjectArray<btRigidBody*> awake_;
  btAlignedObjectArray<btCollisionObject*> solved_;  // scratch: awake bodies of a solve
  btManifoldArray queried_;  // the contacts of the pairs this step's queries visited
  btManifoldArray touches_;  // scratch: those the solve takes
  btManifoldArray found_;    // scratch: one pair's contacts
  int64_t queries_ = 0;
};

}  // namespace host::bullet
