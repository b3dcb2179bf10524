#include "host/backends/bullet/StepWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <new>

namespace host::bullet {

void TouchIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  int count = 0;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(count++);
    o->setCompanionId(-1);
    o->setHitFraction(1.0f);
  }
  initUnionFind(count);
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
      getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
  }
}

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  m_islandManager->~btSimulationIslandManager();  // the base made and frees it this way
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(TouchIslands), 16)) TouchIslands();
}

void StepWorld::synchronizeMotionStates() {
  awake_.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) awake_.push_back(body);
  }
}

// The stock version damps and predicts every non-static body, asleep or not; a sleeping body
// has no velocity, so a sleeping pile costs nothing here.
void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

}  // namespace host::bullet
