#include "host/backends/bullet/StepWorld.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <initializer_list>

namespace host::bullet {
namespace {

bool Moving(const btCollisionObject* o) {
  return !o->isStaticOrKinematicObject() && o->isActive();
}

bool Sleeping(const btCollisionObject* o) {
  return !o->isStaticOrKinematicObject() && o->getActivationState() == ISLAND_SLEEPING &&
         btRigidBody::upcast(o) != nullptr;
}

// Faster than its own sleeping thresholds: an awake body or a kinematic one being moved.
// Whether the collision query walk visits the object's pairs itself.
bool Walked(const btCollisionObject* o) {
  return !o->isStaticObject() && o->isActive() && btRigidBody::upcast(o) != nullptr &&
         o->getBroadphaseHandle() != nullptr;
}

bool Stirring(const btCollisionObject* o) {
  const btRigidBody* body = btRigidBody::upcast(o);
  if (body == nullptr || o->isStaticObject() || !o->isActive()) return false;
  const btScalar linear = body->getLinearSleepingThreshold();
  const btScalar angular = body->getAngularSleepingThreshold();
  return body->getLinearVelocity().length2() >= linear * linear ||
         body->getAngularVelocity().length2() >= angular * angular;
}

}  // namespace

// Every sleeping body of the contacts is mapped to the solve's fixed body before the base
// converts them; the companion id is how the base finds a body's solver body, and the fixed
// stand-in (static, not a rigid body) gets the fixed body made if the solve has none yet.
void SleepingHeldSolver::convertContacts(btPersistentManifold** manifolds, int count,
                                         const btContactSolverInfo& info) {
  held_.resize(0);
  for (int i = 0; i < count; ++i) {
    for (const btCollisionObject* o : {manifolds[i]->getBody0(), manifolds[i]->getBody1()}) {
      if (!Sleeping(o)) continue;
      auto* body = const_cast<btCollisionObject*>(o);
      body->setCompanionId(getOrInitSolverBody(fixedStandIn_, info.m_timeStep));
      held_.push_back(body);
    }
  }
  btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
  for (int i = 0; i < held_.size(); ++i) held_[i]->setCompanionId(-1);
}

StepWorld::StepWorld(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     SleepingHeldSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      dispatcher_(dispatcher) {
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&pairs_);
}

StepWorld::~StepWorld() {
  m_broadphasePairCache->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

void StepWorld::WakeTouching(const btCollisionObject& object) {
  btBroadphaseProxy* proxy = const_cast<btCollisionObject&>(object).getBroadphaseHandle();
  if (proxy == nullptr) return;
  btOverlappingPairCache* cache = m_broadphasePairCache->getOverlappingPairCache();
  for (btBroadphaseProxy* partner : pairs_.Partners(proxy)) {
    auto* other = static_cast<btCollisionObject*>(partner->m_clientObject);
    if (!Sleeping(other)) continue;
    const btBroadphasePair* pair = cache->findPair(proxy, partner);
    if (pair == nullptr || pair->m_algorithm == nullptr) continue;
    found_.resize(0);
    pair->m_algorithm->getAllContactManifolds(found_);
    for (int m = 0; m < found_.size(); ++m) {
      if (found_[m]->getNumContacts() > 0) {
        other->activate(true);
        break;
      }
    }
  }
}

// Whether a pair whose last query found no contact still cannot have one, by its boxes alone,
// so its query may be left out: the query would find nothing, and a pair without contacts
// keeps no state a query would change but its own shortcuts (see ConvexContact).
// The broadphase pairs proxies whose boxes, widened by the tree, overlap; in a pile that is
// most neighbours, of which only a few touch, and the more layers the pile has the more
// neighbours each body has. The proxies' own boxes are the shapes' boxes (skins included)
// widened by gContactBreakingThreshold on every side, so boxes apart by `gap` put the skins at
// least gap + 2 gContactBreakingThreshold apart: beyond the reach of every contact the pair's
// manifolds keep. A pair not yet queried, or with no manifold yet, is queried as before.
bool StepWorld::FarApart(const btBroadphaseProxy& a, const btBroadphaseProxy& b,
                         btCollisionAlgorithm* algorithm) {
  btScalar gap = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    gap = btMax(
        gap, btMax(a.m_aabbMin[axis] - b.m_aabbMax[axis], b.m_aabbMin[axis] - a.m_aabbMax[axis]));
  }
  if (gap <= 0.0f || algorithm == nullptr) return false;
  btManifoldArray& manifolds = found_;
  manifolds.resize(0);
  algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() == 0) return false;
  const btScalar skins = gap + 2.0f * gContactBreakingThreshold;
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold* manifold = manifolds[m];
    if (manifold->getNumContacts() > 0 || manifold->getContactBreakingThreshold() >= skins) {
      return false;
    }
  }
  return true;
}

void StepWorld::performDiscreteCollisionDetection() {
  updateAabbs();
  computeOverlappingPairs();
  queried_.resize(0);
  btOverlappingPairCache* cache = m_broadphasePairCache->getOverlappingPairCache();
  const btNearCallback query = dispatcher_->getNearCallback();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    if (proxy == nullptr || !body->isActive()) continue;
    for (btBroadphaseProxy* partner : pairs_.Partners(proxy)) {
      const auto* other = static_cast<const btCollisionObject*>(partner->m_clientObject);
      // A pair of two moving bodies is the one of the body earlier in the world.
      if (Walked(other) && other->getWorldArrayIndex() < body->getWorldArrayIndex()) continue;
      if (!dispatcher_->needsCollision(body, other)) continue;
      btBroadphasePair* pair = cache->findPair(proxy, partner);
      if (pair == nullptr) continue;
      if (FarApart(*proxy, *partner, pair->m_algorithm)) continue;
      query(*pair, *dispatcher_, getDispatchInfo());
      ++queries_;
      if (pair->m_algorithm == nullptr) continue;
      found_.resize(0);
      pair->m_algorithm->getAllContactManifolds(found_);
      for (int m = 0; m < found_.size(); ++m) queried_.push_back(found_[m]);
    }
  }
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

// One solve of the awake bodies and every contact that has one on a side, in the world's and
// the dispatcher's orders; the sequential solver needs no islands to be right, only to skip
// what sleeps, which the selection here does.
void StepWorld::solveConstraints(btContactSolverInfo& info) {
  solved_.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (Moving(m_nonStaticRigidBodies[i])) solved_.push_back(m_nonStaticRigidBodies[i]);
  }
  if (solved_.size() == 0) return;
  btDispatcher* dispatcher = getDispatcher();
  touches_.resize(0);
  for (int i = 0; i < queried_.size(); ++i) {
    btPersistentManifold* m = queried_[i];
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if ((Moving(a) || Moving(b)) && dispatcher->needsResponse(a, b)) touches_.push_back(m);
  }
  btTypedConstraint** constraints = m_constraints.size() > 0 ? &m_constraints[0] : nullptr;
  m_constraintSolver->prepareSolve(solved_.size(), touches_.size());
  m_constraintSolver->solveGroup(
      &solved_[0], solved_.size(), touches_.size() > 0 ? &touches_[0] : nullptr, touches_.size(),
      constraints, m_constraints.size(), info, m_debugDrawer, dispatcher);
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

// After the stock per-body bookkeeping (a body slower than its thresholds for the sleep time
// wants to sleep): such a body sleeps at once, and a sleeping body that a stirring one touches
// wakes. The contacts are this step's, so a body pushed away from what rests on it in this
// step's solve still wakes it.
void StepWorld::updateActivationState(btScalar timeStep) {
  btDiscreteDynamicsWorld::updateActivationState(timeStep);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || body->getActivationState() != WANTS_DEACTIVATION) {
      continue;
    }
    body->setActivationState(ISLAND_SLEEPING);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  }
  btDispatcher* dispatcher = getDispatcher();
  for (int i = 0; i < queried_.size(); ++i) {
    const btPersistentManifold* m = queried_[i];
    if (m->getNumContacts() == 0) continue;
    btCollisionObject* a = const_cast<btCollisionObject*>(m->getBody0());
    btCollisionObject* b = const_cast<btCollisionObject*>(m->getBody1());
    if (!dispatcher->needsResponse(a, b)) continue;
    if (Sleeping(a) && Stirring(b)) a->activate(true);
    if (Sleeping(b) && Stirring(a)) b->activate(true);
  }
}

}  // namespace host::bullet
