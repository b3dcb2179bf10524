#pragma once

// The Bullet backend's records of the engine's physics components, and the backend that keeps
// them in a Bullet world.
//
// Data: every component gets a slot (BodySlot, ColliderSlot, TriggerSlot) when attached; the
// slots sit in creation-ordered lists, and every walk, with it Bullet's insertion order, goes
// in an order that is the same run after run. Changes that rebuild Bullet objects (attach,
// enable, activate, trigger and kinematic switches, shape changes, new scales of boxes and
// spheres) queue the slot and are applied together before the next step or query; a hull takes
// a new scale in place. Inputs (forces, velocities, moves) stay on the component until the step
// hands them over. A step visits only what needs it: the slots game code touched (a written
// transform, an input: the `touched` lists) and the awake bodies (`awake`, as the last step
// left them), so a world asleep costs nothing per body.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/Geometry.h"
#include "host/Math.h"
#include "host/Mesh.h"
#include "host/Object.h"
#include "host/Physics.h"
#include "host/PhysicsWorld.h"
#include "host/backends/bullet/ConvexContact.h"
#include "host/backends/bullet/HullShape.h"
#include "host/backends/bullet/StepWorld.h"

namespace host {

class Collider;
class MeshCollider;
class Transform;
class Rigidbody;
class TriggerVolume;

struct BodySlot;

struct ColliderSlot {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;         // scale baked in
  std::shared_ptr<const bullet::HullShape> hull;   // a hull collider's, shared by its mesh's
  btTransform local = btTransform::getIdentity();  // shape in the collider object's frame
  Vec3 scale{0.0f};                                // lossy scale the shape was built for
  BodySlot* owner = nullptr;                       // null: static
  std::unique_ptr<btCollisionObject> fixed;        // while static and simulated
  Vec3 lastPos{0.0f};                              // object pose `fixed` was placed at
  Quat lastRot = IdentityQuat();
  bool simulated = false;
  bool shapeDirty = true;
  bool queued = false;
  bool touched = false;  // in touchedColliders
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // when the shape is not one collider's own
  std::vector<ColliderSlot*> colliders;       // creation order; compound children likewise
  Vec3 lastPos{0.0f};                         // pose last exchanged with the transform
  Quat lastRot = IdentityQuat();
  bool inWorld = false;
  bool awake = false;  // in `awake`: awake after the last step, or put in the world since
  bool shapeDirty = true;
  bool queued = false;
  bool touched = false;    // in touchedBodies
  int64_t seenAwake = -1;  // the last step after which it was awake
};

struct TriggerSlot {
  TriggerVolume* volume = nullptr;
  std::vector<Vec3> points;  // the volume's hull points, reduced once per definition
  std::unique_ptr<btConvexShape> shape;
  btTransform local = btTransform::getIdentity();
  Vec3 scale{0.0f};
  btTransform pose = btTransform::getIdentity();  // of the shape, at the last query
  bool shapeDirty = true;
};

struct PhysicsBackend {
  explicit PhysicsBackend(const PhysicsSettings& s);
  ~PhysicsBackend();

  // ---- registration ----
  void Attach(Rigidbody& rb);
  void Detach(Rigidbody& rb);
  void Attach(Collider& c);
  void Detach(Collider& c);
  void Queue(ColliderSlot& s, bool shape);
  void Queue(BodySlot& b, bool shape);
  void Touch(BodySlot& b);
  void Touch(ColliderSlot& s);
  void Written(Transform& t);
  void Changed(Rigidbody& rb);            // queued for a rebuild before the next step
  void Pending(Rigidbody& rb);            // an input waits for the next step
  void Changed(Collider& c, bool shape);  // queued; `shape`: its shape is made again
  void Attach(TriggerVolume& volume);
  void Detach(TriggerVolume& volume);
  void Changed(TriggerVolume& volume);  // its shape is read again before it next reports

  // ---- bringing changes in ----
  void SyncColliders();
  bool Flush();
  void Resolve(ColliderSlot& s);
  void BuildShape(ColliderSlot& s);
  void Rescale(ColliderSlot& s, const Vec3& scale);
  void SetMass(BodySlot& b, btCollisionShape& shape);
  std::shared_ptr<const bullet::HullShape> PreparedHull(const MeshCollider& c);
  void PlaceStatic(ColliderSlot& s);
  void RemoveStatic(ColliderSlot& s);
  void Rebuild(BodySlot& b);
  void TakeOut(BodySlot& b);
  void WakeAround(const btCollisionObject& object);
  bool PushPose(BodySlot& b);
  bool PushInputs(BodySlot& b, float dt);
  void SyncForQuery();
  void FreshenBoxes();

  // ---- stepping and queries ----
  void Step(float dt);
  void Pull();
  Collider* ColliderOf(const btCollisionObject* object, int child) const;
  void Overlaps(TriggerSlot& t, std::vector<Collider*>& out);
  void DispatchTriggerStays();
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    QueryTriggers triggers);
  Bounds ColliderBounds(const Collider& c);
  std::vector<Vec3> MeshHull(const MeshPtr& mesh);
  std::vector<Vec3> ReducedHull(const std::vector<Vec3>& points);
  void SetGravity(const Vec3& g);
  PhysicsWorld::Stats GetStats() const;

  PhysicsSettings settings;
  btScalar objectFriction;     // per object; Bullet multiplies the two
  btScalar objectRestitution;  // likewise
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  bullet::SleepingHeldSolver solver;
  btGjkEpaPenetrationDepthSolver penetration;  // before the world, which outlives its users
  bullet::ConvexContact::CreateFunc convexContact;
  bullet::StepWorld world;
  btEmptyShape emptyShape;  // of a body with no simulated collider
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<TriggerSlot>> volumes;
  std::vector<ColliderSlot*> dirtyColliders;
  std::vector<BodySlot*> dirtyBodies;
  std::vector<ColliderSlot*> touchedColliders;  // transform written since the last step
  std::vector<BodySlot*> touchedBodies;         // transform written or inputs since the last step
  std::vector<BodySlot*> awake;                 // in the world's order
  bool pulling = false;                         // the step's own writes to the transforms
  uint64_t nextSequence = 1;
  bool changed = false;     // something the next step must simulate
  bool boxesStale = false;  // bodies moved since their broadphase boxes were computed
  int64_t stepsSimulated = 0;
  int64_t stepsSkipped = 0;
  // Hulls are computed once per shape: reduced per mesh and per point list, prepared per
  // reduced point list, so the copies of an item kind share them. Point lists are kept for the
  // world's life; there are as many as there are distinct shapes.
  struct PointsHash {
    size_t operator()(const std::vector<Vec3>& points) const;
  };
  struct MeshHullEntry {
    std::weak_ptr<const Mesh> mesh;
    std::vector<Vec3> points;
  };
  std::unordered_map<const Mesh*, MeshHullEntry> meshHulls;
  std::unordered_map<std::vector<Vec3>, std::vector<Vec3>, PointsHash> reducedHulls;
  std::unordered_map<std::vector<Vec3>, std::shared_ptr<const bullet::HullShape>, PointsHash>
      preparedHulls;

  // Scratch, reused so a step allocates nothing.
  struct Report {
    ObjectHandle volume;
    ObjectHandle collider;
  };
  std::vector<Report> reports;
  std::vector<Collider*> found;
  std::vector<BodySlot*> candidates;
  struct RayCandidate {
    btScalar enter;  // where the ray enters its box, as a fraction of the ray
    uint32_t found;  // order of finding, for ties
    btCollisionObject* object;
  };
  std::vector<RayCandidate> rayCandidates;
  std::vector<BodySlot*> awakeNow;
};

}  // namespace host
