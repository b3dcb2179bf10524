#include "host/backends/bullet/PhysicsBackend.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Guard.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/TriggerVolume.h"
#include "host/backends/bullet/BulletMath.h"
#include "host/backends/bullet/HullShape.h"
#include "host/backends/bullet/HullSupport.h"

namespace host {

using bullet::Bt;
using bullet::FromBt;
using bullet::Pose;

namespace {

// Broadphase groups. Dynamic bodies meet everything solid; static colliders and kinematic
// bodies meet dynamic bodies only; trigger bodies make no pairs at all (trigger volumes and
// ray casts find them through the broadphase tree, which ignores groups).
constexpr int GROUP_DYNAMIC = btBroadphaseProxy::DefaultFilter;
constexpr int GROUP_FIXED = btBroadphaseProxy::StaticFilter;
constexpr int GROUP_TRIGGER = btBroadphaseProxy::SensorTrigger;
constexpr int MASK_DYNAMIC = GROUP_DYNAMIC | GROUP_FIXED;
constexpr int MASK_FIXED = GROUP_DYNAMIC;

// btCollisionObject user index: what its user pointer is.
constexpr int OWNER_STATIC = 1;  // ColliderSlot
constexpr int OWNER_BODY = 2;    // BodySlot

// The most a collider's shape lags its object's scale, as a fraction of the scale: a scale that
// eases towards its target reshapes the collider each time it has moved this far, not at every
// frame. A thousandth of an item is well inside the collision skin.
constexpr float SCALE_TOLERANCE = 1e-3f;

bool ScaleMoved(const Vec3& now, const Vec3& built) {
  const Vec3 size = glm::abs(built);
  const float tolerance = SCALE_TOLERANCE * std::max({size.x, size.y, size.z});
  const Vec3 moved = glm::abs(now - built);
  return moved.x > tolerance || moved.y > tolerance || moved.z > tolerance;
}

// Bullet damps by v *= (1 - d)^dt; our drag is v *= 1 / (1 + drag·dt) per step of dt. The two
// agree exactly at the fixed step.
btScalar DampingFor(float drag) {
  if (drag <= 0.0f) return 0.0f;
  const double dt = Time::FIXED_STEP;
  const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  // Room for a few hundred items touching; beyond it Bullet falls back to the heap.
  info.m_defaultMaxPersistentManifoldPoolSize = 2048;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
  info.m_customCollisionAlgorithmMaxElementSize = sizeof(bullet::ConvexContact);
  return info;
}

// Whether two convex shapes overlap, skins included. GJK's distance query leaves the skins
// out, so shapes closer than their two skins overlap too; no penetration depth is needed.
bool Touches(const btConvexShape& shapeA, const btTransform& at, const btConvexShape& shapeB,
             const btTransform& bt) {
  std::optional<bullet::HullView> viewA, viewB;
  const btConvexShape& a = bullet::QueryShape(shapeA, viewA);
  const btConvexShape& b = bullet::QueryShape(shapeB, viewB);
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = bt.getOrigin() - at.getOrigin();
  if (btGjkEpaSolver2::Distance(&a, at, &b, bt,
                                guess.length2() > 1e-12f ? guess : btVector3(1, 0, 0), result)) {
    return result.distance <= a.getMargin() + b.getMargin();
  }
  return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace

PhysicsBackend::PhysicsBackend(const PhysicsSettings& s)
    : settings(s),
      objectFriction(std::sqrt(std::max(0.0f, s.friction))),
      objectRestitution(std::sqrt(std::max(0.0f, s.restitution))),
      configuration(PoolSizes()),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
  world.setGravity(Bt(gravity));
  convexContact.solver = &penetration;
  convexContact.Register(dispatcher);
  // Sleeping bodies do not move: leave their boxes alone (moved ones are updated where they
  // move).
  world.setForceUpdateAllAabbs(false);
  // Discrete contacts only: the swept boxes of continuous detection would only add pairs.
  world.getDispatchInfo().m_useContinuous = false;
  btContactSolverInfo& solverInfo = world.getSolverInfo();
  solverInfo.m_numIterations = settings.solverIterations;
  // A process-wide Bullet setting; every engine sets the same value.
  gDeactivationTime = settings.sleepTime;
}

PhysicsBackend::~PhysicsBackend() {
  // The components detached before (the engine empties its world first); take out whatever
  // is left before the records that own it go.
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
  }
  for (auto& c : colliders) {
    if (c->fixed && c->fixed->getBroadphaseHandle() != nullptr) {
      world.removeCollisionObject(c->fixed.get());
    }
  }
}

// ---- registration ----

void PhysicsBackend::Attach(Rigidbody& rb) {
  auto slot = std::make_unique<BodySlot>();
  slot->rb = &rb;
  rb.slot_ = slot.get();
  bodies.push_back(std::move(slot));
  rb.GetTransform().CountSimulated(1);
  Queue(*rb.slot_, true);
  // Colliders already on the object or below it join the body.
  for (Collider* c : rb.GetObject().GetComponentsInChildren<Collider>(true)) {
    if (c->slot_ != nullptr) Queue(*c->slot_, false);
  }
}

void PhysicsBackend::Detach(Rigidbody& rb) {
  BodySlot* b = rb.slot_;
  if (b == nullptr) return;
  TakeOut(*b);
  for (ColliderSlot* s : b->colliders) {
    s->owner = nullptr;  // static from now on, unless another body takes it
    Queue(*s, false);
  }
  std::erase(dirtyBodies, b);
  std::erase(touchedBodies, b);
  std::erase(awake, b);
  rb.GetTransform().CountSimulated(-1);
  std::erase_if(bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
  rb.slot_ = nullptr;
}

void PhysicsBackend::Attach(Collider& c) {
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  c.slot_ = slot.get();
  c.sequence_ = nextSequence++;
  colliders.push_back(std::move(slot));
  c.GetTransform().CountSimulated(1);
  Queue(*c.slot_, true);
}

void PhysicsBackend::Detach(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (s == nullptr) return;
  if (s->owner != nullptr) {
    Queue(*s->owner, true);  // takes the body out now: its shape refers to this one
    std::erase(s->owner->colliders, s);
    s->owner = nullptr;
  }
  RemoveStatic(*s);
  std::erase(dirtyColliders, s);
  std::erase(touchedColliders, s);
  c.GetTransform().CountSimulated(-1);
  std::erase_if(colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
  c.slot_ = nullptr;
}

void PhysicsBackend::Queue(ColliderSlot& s, bool shape) {
  s.shapeDirty = s.shapeDirty || shape;
  if (!s.queued) {
    s.queued = true;
    dirtyColliders.push_back(&s);
  }
}

void PhysicsBackend::Queue(BodySlot& b, bool shape) {
  if (shape) {
    b.shapeDirty = true;
    TakeOut(b);  // its old shape may be freed before the rebuild
  }
  if (!b.queued) {
    b.queued = true;
    dirtyBodies.push_back(&b);
  }
}

void PhysicsBackend::Touch(BodySlot& b) {
  if (!b.touched) {
    b.touched = true;
    touchedBodies.push_back(&b);
  }
}

void PhysicsBackend::Touch(ColliderSlot& s) {
  if (!s.touched) {
    s.touched = true;
    touchedColliders.push_back(&s);
  }
}

// The bodies and colliders on the written transform and below it are looked at before the next
// step or query. The step's own writes of the poses it computed are no news.
void PhysicsBackend::Changed(Rigidbody& rb) {
  if (rb.slot_ != nullptr) Queue(*rb.slot_, false);
}

void PhysicsBackend::Pending(Rigidbody& rb) {
  if (rb.slot_ != nullptr) Touch(*rb.slot_);
}

void PhysicsBackend::Changed(Collider& c, bool shape) {
  if (c.slot_ != nullptr) Queue(*c.slot_, shape);
}

void PhysicsBackend::Attach(TriggerVolume& volume) {
  auto slot = std::make_unique<TriggerSlot>();
  slot->volume = &volume;
  volume.slot_ = slot.get();
  volumes.push_back(std::move(slot));
}

void PhysicsBackend::Detach(TriggerVolume& volume) {
  TriggerSlot* t = volume.slot_;
  std::erase_if(volumes, [t](const std::unique_ptr<TriggerSlot>& p) { return p.get() == t; });
  volume.slot_ = nullptr;
}

void PhysicsBackend::Changed(TriggerVolume& volume) {
  if (volume.slot_ != nullptr) volume.slot_->shapeDirty = true;
}

void PhysicsBackend::Written(Transform& t) {
  if (pulling) return;
  for (const auto& component : t.GetObject().Components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
      if (rb->slot_ != nullptr) Touch(*rb->slot_);
    } else if (auto* c = dynamic_cast<Collider*>(component.get())) {
      if (c->slot_ != nullptr) Touch(*c->slot_);
    }
  }
  for (SceneObject* child : t.Children()) {
    if (child->GetTransform().simulated_ != 0) Written(child->GetTransform());
  }
}

// ---- bringing changes in ----

// Of the colliders whose transforms were written: scale changes reshape them, static ones
// follow their transforms.
void PhysicsBackend::SyncColliders() {
  for (size_t i = 0; i < touchedColliders.size(); ++i) {
    ColliderSlot& s = *touchedColliders[i];
    s.touched = false;
    if (!s.simulated || s.queued) continue;
    const Transform& t = s.collider->GetTransform();
    if (const Vec3 scale = t.LossyScale(); scale != s.scale && ScaleMoved(scale, s.scale)) {
      Rescale(s, scale);
      if (s.queued) continue;
    }
    if (s.owner != nullptr || !s.fixed) continue;
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    if (p == s.lastPos && q == s.lastRot) continue;
    WakeAround(*s.fixed);  // bodies resting where it was
    s.fixed->setWorldTransform(Pose(p, q) * s.local);
    world.updateSingleAabb(s.fixed.get());
    WakeAround(*s.fixed);  // bodies where it is now
    s.lastPos = p;
    s.lastRot = q;
    changed = true;
  }
  touchedColliders.clear();
}

bool PhysicsBackend::Flush() {
  if (dirtyColliders.empty() && dirtyBodies.empty()) return false;
  for (size_t i = 0; i < dirtyColliders.size(); ++i) Resolve(*dirtyColliders[i]);
  dirtyColliders.clear();
  for (size_t i = 0; i < dirtyBodies.size(); ++i) Rebuild(*dirtyBodies[i]);
  dirtyBodies.clear();
  changed = true;
  return true;
}

// Finds the collider's body, rebuilds its shape when needed, and places it as a static object
// when it has no body.
void PhysicsBackend::Resolve(ColliderSlot& s) {
  s.queued = false;
  Collider& c = *s.collider;
  s.simulated = c.IsSimulated();
  BodySlot* owner = nullptr;
  if (s.simulated) {
    Rigidbody* rb = c.GetObject().GetComponentInParent<Rigidbody>();
    if (rb != nullptr) owner = rb->slot_;
  }
  if (owner != s.owner) {
    if (s.owner != nullptr) {
      Queue(*s.owner, true);
      std::erase(s.owner->colliders, &s);
    }
    s.owner = owner;
    if (owner != nullptr) {
      Queue(*owner, true);
      auto at = std::find_if(owner->colliders.begin(), owner->colliders.end(),
                             [&](ColliderSlot* o) { return o->collider->sequence_ > c.sequence_; });
      owner->colliders.insert(at, &s);
    }
  } else if (owner != nullptr) {
    Queue(*owner, s.shapeDirty);  // the trigger switch at least
  }
  RemoveStatic(s);  // before its shape can go
  if (!s.simulated) return;
  if (s.shapeDirty || !s.shape) BuildShape(s);
  if (owner == nullptr) PlaceStatic(s);
}

void PhysicsBackend::BuildShape(ColliderSlot& s) {
  const Collider& c = *s.collider;
  s.scale = c.GetTransform().LossyScale();
  const Vec3 size = glm::abs(s.scale);
  s.local = btTransform::getIdentity();
  s.shapeDirty = false;
  switch (c.ShapeKind()) {
    case Collider::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      const Vec3 half = glm::max(box.Size() * size * 0.5f, Vec3(1e-4f));
      auto shape = std::make_unique<btBoxShape>(Bt(half));
      // The box keeps its skin inside its faces; keep the skin thinner than the box.
      shape->setMargin(std::min(settings.margin, 0.5f * std::min({half.x, half.y, half.z})));
      s.shape = std::move(shape);
      s.local.setOrigin(Bt(box.Center() * s.scale));
      break;
    }
    case Collider::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      const float radius = std::max(1e-4f, sphere.Radius() * std::max({size.x, size.y, size.z}));
      s.shape = std::make_unique<btSphereShape>(radius);
      s.local.setOrigin(Bt(sphere.Center() * s.scale));
      break;
    }
    case Collider::Kind::Hull: {
      if (!s.hull) s.hull = PreparedHull(static_cast<const MeshCollider&>(c));
      auto shape = std::make_unique<bullet::PackedHullShape>();
      s.hull->Shape(s.scale, settings.margin, *shape);
      s.shape = std::move(shape);
      break;
    }
  }
  s.shape->setUserPointer(&s);
}

// A hull is reshaped in place from its prepared hull: its body or static object keeps its
// place in the world, and only the pairs it is in start afresh (their contacts belong to the old
// shape). A box or a sphere is made anew, and its body with it.
void PhysicsBackend::Rescale(ColliderSlot& s, const Vec3& scale) {
  if (!s.hull || !s.shape) {
    Queue(s, true);
    return;
  }
  btCollisionObject* object = nullptr;  // what carries the shape in the world
  if (s.owner != nullptr) {
    if (s.owner->inWorld && !s.owner->compound) object = s.owner->body.get();
  } else if (s.fixed && s.fixed->getBroadphaseHandle() != nullptr) {
    object = s.fixed.get();
  }
  if (object != nullptr) WakeAround(*object);  // what rested on it, if it shrinks
  s.hull->Shape(scale, settings.margin, static_cast<btConvexHullShape&>(*s.shape));
  s.scale = scale;
  changed = true;
  if (s.owner != nullptr && s.owner->compound) {
    Queue(*s.owner, true);  // the compound keeps its children's boxes
    return;
  }
  if (s.owner != nullptr && s.owner->body) SetMass(*s.owner, *s.shape);
  if (object == nullptr) return;
  world.updateSingleAabb(object);
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                            &dispatcher);
  if (s.owner != nullptr) object->activate(true);
  WakeAround(*object);
}

std::shared_ptr<const bullet::HullShape> PhysicsBackend::PreparedHull(const MeshCollider& c) {
  std::shared_ptr<const bullet::HullShape>& prepared = preparedHulls[c.HullPoints()];
  if (!prepared) prepared = std::make_shared<bullet::HullShape>(c.HullPoints());
  return prepared;
}

void PhysicsBackend::PlaceStatic(ColliderSlot& s) {
  const Transform& t = s.collider->GetTransform();
  s.lastPos = t.Position();
  s.lastRot = t.Rotation();
  if (!s.fixed) {
    s.fixed = std::make_unique<btCollisionObject>();
    s.fixed->setUserPointer(&s);
    s.fixed->setUserIndex(OWNER_STATIC);
    s.fixed->setFriction(objectFriction);
    s.fixed->setRestitution(objectRestitution);
  }
  const bool trigger = s.collider->IsTrigger();
  s.fixed->setCollisionShape(s.shape.get());
  s.fixed->setWorldTransform(Pose(s.lastPos, s.lastRot) * s.local);
  s.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // Asleep, so the dispatcher skips its pairs with sleeping bodies.
  s.fixed->forceActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(s.fixed.get(), trigger ? GROUP_TRIGGER : GROUP_FIXED,
                           trigger ? 0 : MASK_FIXED);
  WakeAround(*s.fixed);
}

void PhysicsBackend::RemoveStatic(ColliderSlot& s) {
  if (!s.fixed || s.fixed->getBroadphaseHandle() == nullptr) return;
  WakeAround(*s.fixed);  // what rested on it falls
  world.removeCollisionObject(s.fixed.get());
  changed = true;
}

// Bodies near a static collider or body that appears, moves or goes are woken, so nothing
// sleeps in mid-air.
void PhysicsBackend::WakeAround(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy == nullptr) return;
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (o != self && o->getUserIndex() == OWNER_BODY && !o->isActive()) o->activate(true);
      return true;
    }
  } waker;
  waker.self = &object;
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, waker);
}

void PhysicsBackend::TakeOut(BodySlot& b) {
  if (!b.inWorld) return;
  world.WakeTouching(*b.body);  // what rests on it or leans on it
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
  changed = true;
}

// Builds the body from its component and colliders and puts it in the world, awake.
void PhysicsBackend::Rebuild(BodySlot& b) {
  b.queued = false;
  TakeOut(b);
  Rigidbody& rb = *b.rb;
  if (rb.IsDestroying() || !rb.GetObject().ActiveInHierarchy()) return;
  const Transform& t = rb.GetTransform();
  b.lastPos = t.Position();
  b.lastRot = t.Rotation();
  const btTransform pose = Pose(b.lastPos, b.lastRot);

  if (b.shapeDirty || !b.body) {
    b.shapeDirty = false;
    b.compound.reset();
    if (b.colliders.size() == 1 && &b.colliders[0]->collider->GetObject() == &rb.GetObject() &&
        b.colliders[0]->local == btTransform::getIdentity()) {
      // One collider on the body's own object, centred: its shape is the body's.
    } else if (!b.colliders.empty()) {
      b.compound = std::make_unique<btCompoundShape>(b.colliders.size() > 8,
                                                     static_cast<int>(b.colliders.size()));
      const btTransform toBody = pose.inverse();
      for (ColliderSlot* s : b.colliders) {
        const Transform& ct = s->collider->GetTransform();
        b.compound->addChildShape(toBody * Pose(ct.Position(), ct.Rotation()) * s->local,
                                  s->shape.get());
      }
    }
  }
  btCollisionShape* shape = b.compound            ? b.compound.get()
                            : b.colliders.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                  : b.colliders[0]->shape.get();
  if (!b.body) {
    b.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, shape));
    b.body->setUserPointer(&b);
    b.body->setUserIndex(OWNER_BODY);
  }
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);

  const RigidbodyDef& def = rb.def_;
  bool trigger = true;
  for (const ColliderSlot* s : b.colliders) trigger = trigger && s->collider->IsTrigger();
  SetMass(b, *shape);
  // Zero mass makes Bullet call a body static; a kinematic body is not, so it stays in the
  // list of moving bodies and sleeps and wakes like them.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (def.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setDamping(DampingFor(def.drag), DampingFor(def.angularDrag));
  body.setAngularFactor(def.freezeRotation ? 0.0f : 1.0f);
  if (def.useGravity && !def.isKinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(Bt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
  body.setFriction(objectFriction);
  body.setRestitution(objectRestitution);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  const btVector3 v = def.isKinematic ? btVector3(0, 0, 0) : Bt(rb.velocity_);
  const btVector3 w =
      def.isKinematic || def.freezeRotation ? btVector3(0, 0, 0) : Bt(rb.angularVelocity_);
  body.setLinearVelocity(v);
  body.setAngularVelocity(w);
  body.setInterpolationLinearVelocity(v);
  body.setInterpolationAngularVelocity(w);
  body.clearForces();
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0.0f);

  const int group = trigger ? GROUP_TRIGGER : def.isKinematic ? GROUP_FIXED : GROUP_DYNAMIC;
  const int mask = trigger ? 0 : def.isKinematic ? MASK_FIXED : MASK_DYNAMIC;
  world.addRigidBody(&body, group, mask);
  b.inWorld = true;
  if (!b.awake) {
    b.awake = true;
    awake.push_back(&b);
  }
  rb.sleeping_ = false;
  Touch(b);  // inputs that waited while it was out
  changed = true;
}

// The body's mass, and the inertia of its shape (of a unit cube when it has none).
void PhysicsBackend::SetMass(BodySlot& b, btCollisionShape& shape) {
  btRigidBody& body = *b.body;
  const RigidbodyDef& def = b.rb->def_;
  if (def.isKinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const btScalar mass = std::max(def.mass, 1e-6f);
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    if (!b.colliders.empty()) shape.calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
}

// A transform moved by game code since the last exchange teleports the body.
bool PhysicsBackend::PushPose(BodySlot& b) {
  const Transform& t = b.rb->GetTransform();
  const Vec3 p = t.Position();
  const Quat q = t.Rotation();
  if (p == b.lastPos && q == b.lastRot) return false;
  const btTransform pose = Pose(p, q);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->activate(true);
  world.updateSingleAabb(b.body.get());
  b.lastPos = p;
  b.lastRot = q;
  return true;
}

// Hands the component's waiting inputs to the body.
bool PhysicsBackend::PushInputs(BodySlot& b, float dt) {
  Rigidbody& rb = *b.rb;
  const uint8_t pending = rb.pending_;
  if (pending == 0) return false;
  rb.pending_ = 0;
  btRigidBody& body = *b.body;
  const bool kinematic = body.isKinematicObject();
  if ((pending & (Rigidbody::MOVE_POSITION | Rigidbody::MOVE_ROTATION)) != 0) {
    btTransform pose = body.getWorldTransform();
    if ((pending & Rigidbody::MOVE_POSITION) != 0) pose.setOrigin(Bt(rb.movePosition_));
    if ((pending & Rigidbody::MOVE_ROTATION) != 0) pose.setRotation(Bt(rb.moveRotation_));
    if (!(pose == body.getWorldTransform())) {
      // A kinematic body keeps its previous pose as the interpolation pose, from which the
      // step derives the velocity it pushes with; a dynamic body is simply put there.
      body.setWorldTransform(pose);
      if (!kinematic) body.setInterpolationWorldTransform(pose);
      body.activate(true);
    }
  }
  if (!kinematic) {
    if ((pending & Rigidbody::SET_VELOCITY) != 0) body.setLinearVelocity(Bt(rb.velocity_));
    if ((pending & Rigidbody::SET_ANGULAR_VELOCITY) != 0) {
      body.setAngularVelocity(Bt(rb.angularVelocity_));
    }
    if ((pending & Rigidbody::ADD_FORCE) != 0) {
      // Impulses ride with the forces, so every mode meets the drag the same way: the step
      // damps the old velocity, then adds the change.
      body.applyCentralForce(Bt(rb.force_ + rb.impulse_ / dt));
    }
    if ((pending & ~(Rigidbody::MOVE_POSITION | Rigidbody::MOVE_ROTATION)) != 0) {
      body.activate(true);
    }
  } else if ((pending & Rigidbody::WAKE) != 0) {
    body.activate(true);
  }
  rb.force_ = Vec3(0.0f);
  rb.impulse_ = Vec3(0.0f);
  return true;
}

// What a query needs: structure and poses up to date, inputs left for the step.
// Bullet computes the boxes before its collision pass, so after a step they lag the moving
// bodies by that step; queries bring the awake bodies' boxes up to date first (a step with no
// query pays nothing for it).
void PhysicsBackend::FreshenBoxes() {
  if (!boxesStale) return;
  boxesStale = false;
  for (BodySlot* b : awake) {
    if (b->inWorld) world.updateSingleAabb(b->body.get());
  }
}

void PhysicsBackend::SyncForQuery() {
  SyncColliders();
  Flush();
  for (BodySlot* b : touchedBodies) {  // kept for the step, which hands over their inputs
    if (b->inWorld && PushPose(*b)) changed = true;
  }
  FreshenBoxes();
}

// ---- stepping ----

void PhysicsBackend::Step(float dt) {
  if (dt <= 0.0f) return;
  SyncColliders();
  Flush();
  for (BodySlot* b : touchedBodies) {
    b->touched = false;
    if (!b->inWorld) continue;
    if (PushPose(*b)) changed = true;
    if (PushInputs(*b, dt)) changed = true;
  }
  touchedBodies.clear();
  if (!changed && awake.empty()) {
    ++stepsSkipped;  // all asleep and untouched: the step would change nothing
    return;
  }
  changed = false;
  world.stepSimulation(dt, 0, dt);
  ++stepsSimulated;
  boxesStale = true;
  Pull();
}

// Writes the poses of the bodies that moved, the awake ones and those that fell asleep in this
// step, to their transforms, and their velocities and sleeping states to their components.
void PhysicsBackend::Pull() {
  pulling = true;
  const auto write = [](BodySlot& b) {
    const btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = rb.GetTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    b.lastPos = t.Position();
    b.lastRot = t.Rotation();
    rb.velocity_ = FromBt(body.getLinearVelocity());
    rb.angularVelocity_ = FromBt(body.getAngularVelocity());
  };
  awakeNow.clear();
  const btAlignedObjectArray<btRigidBody*>& active = world.Awake();
  for (int i = 0; i < active.size(); ++i) {
    auto& b = *static_cast<BodySlot*>(active[i]->getUserPointer());
    write(b);
    b.seenAwake = stepsSimulated;
    b.awake = true;
    b.rb->sleeping_ = false;
    awakeNow.push_back(&b);
  }
  for (BodySlot* b : awake) {
    if (b->seenAwake == stepsSimulated) continue;
    b->awake = false;
    if (!b->inWorld) continue;  // out of the simulation, it keeps what it had
    write(*b);
    b->rb->sleeping_ = true;
  }
  awake.swap(awakeNow);
  pulling = false;
}

// ---- queries ----

Collider* PhysicsBackend::ColliderOf(const btCollisionObject* object, int child) const {
  if (object->getUserIndex() == OWNER_STATIC) {
    return static_cast<const ColliderSlot*>(object->getUserPointer())->collider;
  }
  if (object->getUserIndex() != OWNER_BODY) return nullptr;
  const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
  if (b->colliders.empty()) return nullptr;
  if (!b->compound) return b->colliders[0]->collider;
  if (child < 0 || static_cast<size_t>(child) >= b->colliders.size()) return nullptr;
  return b->colliders[static_cast<size_t>(child)]->collider;
}

// The colliders of bodies inside the volume, in creation order.
void PhysicsBackend::Overlaps(TriggerSlot& t, std::vector<Collider*>& out) {
  TriggerVolume& volume = *t.volume;
  const Transform& vt = volume.GetTransform();
  const TriggerVolumeDef& def = volume.Def();
  if (t.shapeDirty || vt.LossyScale() != t.scale) {
    if (t.shapeDirty && !def.points.empty()) t.points = ReducedHull(def.points);
    t.shapeDirty = false;
    t.scale = vt.LossyScale();
    const Vec3 size = glm::abs(t.scale);
    t.local = btTransform::getIdentity();
    if (def.points.empty()) {
      t.shape = std::make_unique<btBoxShape>(Bt(glm::max(def.size * size * 0.5f, Vec3(1e-4f))));
      t.shape->setMargin(0.0f);
      t.local.setOrigin(Bt(def.center * t.scale));
    } else {
      auto hull = std::make_unique<bullet::PackedHullShape>();
      for (const Vec3& p : t.points) hull->addPoint(Bt(p * t.scale), false);
      hull->recalcLocalAabb();
      hull->setMargin(0.0f);
      hull->Pack();
      t.shape = std::move(hull);
    }
  }
  t.pose = Pose(vt.Position(), vt.Rotation()) * t.local;
  btVector3 mn, mx;
  t.shape->getAabb(t.pose, mn, mx);

  struct Gather : btBroadphaseAabbCallback {
    std::vector<BodySlot*>* out = nullptr;
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() == OWNER_BODY)
        out->push_back(static_cast<BodySlot*>(o->getUserPointer()));
      return true;
    }
  } gather;
  candidates.clear();
  gather.out = &candidates;
  broadphase.aabbTest(mn, mx, gather);

  const size_t first = out.size();
  for (BodySlot* b : candidates) {
    if (b->colliders.empty() || &b->rb->GetObject() == &volume.GetObject()) continue;
    const btTransform& pose = b->body->getWorldTransform();
    for (size_t i = 0; i < b->colliders.size(); ++i) {
      Collider* c = b->colliders[i]->collider;
      const auto* shape = static_cast<const btConvexShape*>(b->colliders[i]->shape.get());
      const btTransform at =
          b->compound ? pose * b->compound->getChildTransform(static_cast<int>(i)) : pose;
      if (&c->GetObject() != &volume.GetObject() && Touches(*t.shape, t.pose, *shape, at)) {
        out.push_back(c);
      }
    }
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const Collider* a, const Collider* b) { return a->sequence_ < b->sequence_; });
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

void PhysicsBackend::DispatchTriggerStays() {
  if (volumes.empty()) return;
  // Called right after the step: no game code ran in between, so only the boxes may lag.
  Flush();
  FreshenBoxes();
  // Find everything first, then call: the callbacks may switch colliders and bodies.
  reports.clear();
  for (auto& t : volumes) {
    TriggerVolume& volume = *t->volume;
    if (!volume.Enabled() || volume.IsDestroying() || !volume.GetObject().ActiveInHierarchy()) {
      continue;
    }
    found.clear();
    Overlaps(*t, found);
    for (Collider* c : found) reports.push_back({volume.Handle(), c->Handle()});
  }
  for (const Report& r : reports) {
    auto* volume = static_cast<TriggerVolume*>(Object::Resolve(r.volume));
    auto* collider = static_cast<Collider*>(Object::Resolve(r.collider));
    if (volume == nullptr || collider == nullptr || !collider->IsSimulated()) continue;
    if (!volume->Enabled() || !volume->GetObject().ActiveInHierarchy()) continue;
    const auto& components = volume->GetObject().Components();
    const size_t count = components.size();  // behaviours added by a callback wait a step
    for (size_t i = 0; i < count && i < components.size(); ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      GuardedCall("OnTriggerStay", behaviour, [&] { behaviour->OnTriggerStay(*collider); });
    }
  }
}

std::optional<RaycastHit> PhysicsBackend::Raycast(const Ray& ray, float maxDistance,
                                                  uint32_t layerMask, QueryTriggers triggers) {
  const float length = glm::length(ray.direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  SyncForQuery();
  const Vec3 direction = ray.direction / length;
  const float distance = std::min(maxDistance, 1.0e6f);  // metres; "infinite" rays stop here
  const btVector3 from = Bt(ray.origin);
  const btVector3 to = Bt(ray.origin + direction * distance);

  struct Nearest : btCollisionWorld::ClosestRayResultCallback {
    Nearest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    const PhysicsBackend* backend = nullptr;
    uint32_t mask = 0;
    bool hitTriggers = true;
    Collider* hit = nullptr;
    bool Accepts(const Collider& c) const {
      const int layer = c.GetObject().Layer();
      return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0 &&
             (hitTriggers || !c.IsTrigger());
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == OWNER_STATIC) {
        return Accepts(*static_cast<const ColliderSlot*>(o->getUserPointer())->collider);
      }
      return o->getUserIndex() == OWNER_BODY;  // its colliders are tested one by one
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = backend->ColliderOf(r.m_collisionObject, child);
      if (c == nullptr || !Accepts(*c)) return m_closestHitFraction;
      hit = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  } nearest(from, to);
  nearest.backend = this;
  nearest.mask = layerMask;
  nearest.hitTriggers = triggers == QueryTriggers::Hit;

  // The objects whose boxes the ray crosses, nearest box first (Bullet's own walk tests them
  // all, in the tree's order): once a hit is nearer than the next box, nothing behind it can
  // be hit first, and a ray into a pile tests one or two shapes instead of every one it passes.
  struct Boxes : btBroadphaseRayCallback {
    btVector3 from, to;
    const Nearest* filter = nullptr;
    std::vector<RayCandidate>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btScalar enter = 1.0f;
      btVector3 normal;
      if (filter->needsCollision(const_cast<btBroadphaseProxy*>(proxy)) &&
          btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, enter, normal)) {
        out->push_back({enter, static_cast<uint32_t>(out->size()), o});
      }
      return true;
    }
  } boxes;
  boxes.from = from;
  boxes.to = to;
  boxes.filter = &nearest;
  boxes.out = &rayCandidates;
  const btVector3 along = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    boxes.m_rayDirectionInverse[i] = along[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / along[i];
    boxes.m_signs[i] = boxes.m_rayDirectionInverse[i] < 0.0f;
  }
  boxes.m_lambda_max = along.dot(to - from);
  rayCandidates.clear();
  broadphase.rayTest(from, to, boxes);
  std::sort(rayCandidates.begin(), rayCandidates.end(),
            [](const RayCandidate& a, const RayCandidate& b) {
              return a.enter < b.enter || (a.enter == b.enter && a.found < b.found);
            });
  const btTransform fromPose(btQuaternion::getIdentity(), from);
  const btTransform toPose(btQuaternion::getIdentity(), to);
  for (const RayCandidate& c : rayCandidates) {
    if (c.enter >= nearest.m_closestHitFraction) break;
    btCollisionWorld::rayTestSingle(fromPose, toPose, c.object, c.object->getCollisionShape(),
                                    c.object->getWorldTransform(), nearest);
  }
  if (nearest.hit == nullptr) return std::nullopt;
  RaycastHit hit;
  hit.collider = nearest.hit;
  hit.point = FromBt(nearest.m_hitPointWorld);
  const btVector3 n = nearest.m_hitNormalWorld;
  hit.normal = n.length2() > 0.0f ? FromBt(n.normalized()) : -direction;
  hit.distance = nearest.m_closestHitFraction * distance;
  return hit;
}

Bounds PhysicsBackend::ColliderBounds(const Collider& c) {
  SyncColliders();
  Flush();
  const Transform& t = c.GetTransform();
  const ColliderSlot* s = c.slot_;
  if (s == nullptr || !s->simulated || !s->shape) return Bounds(t.Position(), Vec3(0.0f));
  // Bullet's own boxes are loose (a turned box around the local box); the support points
  // along the world axes give the tight one.
  const btTransform pose = Pose(t.Position(), t.Rotation()) * s->local;
  const auto* convex = static_cast<const btConvexShape*>(s->shape.get());
  Vec3 mn(0.0f), mx(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 dir(0, 0, 0);
    dir[axis] = 1.0f;
    mx[axis] = (pose * convex->localGetSupportingVertex(dir * pose.getBasis()))[axis];
    mn[axis] = (pose * convex->localGetSupportingVertex(-dir * pose.getBasis()))[axis];
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

std::vector<Vec3> PhysicsBackend::MeshHull(const MeshPtr& mesh) {
  auto it = meshHulls.find(mesh.get());
  if (it != meshHulls.end() && it->second.mesh.lock() == mesh) return it->second.points;
  std::erase_if(meshHulls, [](const auto& entry) { return entry.second.mesh.expired(); });
  std::vector<Vec3> hull = MeshCollider::ReduceHull(mesh->positions);
  meshHulls[mesh.get()] = {.mesh = mesh, .points = hull};
  return hull;
}

std::vector<Vec3> PhysicsBackend::ReducedHull(const std::vector<Vec3>& points) {
  auto it = reducedHulls.find(points);
  if (it == reducedHulls.end()) {
    it = reducedHulls.emplace(points, MeshCollider::ReduceHull(points)).first;
  }
  return it->second;
}

// Equal lists hash alike: +0 and -0 compare equal, so both hash as 0.
size_t PhysicsBackend::PointsHash::operator()(const std::vector<Vec3>& points) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the coordinates' bits
  for (const Vec3& p : points) {
    for (const float v : {p.x, p.y, p.z}) {
      hash = (hash ^ (v == 0.0f ? 0u : std::bit_cast<uint32_t>(v))) * 1099511628211ull;
    }
  }
  return static_cast<size_t>(hash);
}

void PhysicsBackend::SetGravity(const Vec3& g) {
  gravity = g;
  world.setGravity(Bt(g));
  for (auto& b : bodies) {
    if (!b->body || b->rb->def_.isKinematic || !b->rb->def_.useGravity) continue;
    b->body->setGravity(Bt(g));               // Bullet's own call skips sleeping bodies
    if (b->inWorld) b->body->activate(true);  // nothing stays hanging where gravity came back
  }
  changed = true;
}

PhysicsWorld::Stats PhysicsBackend::GetStats() const {
  PhysicsWorld::Stats stats;
  for (const auto& b : bodies) stats.bodies += b->inWorld ? 1 : 0;
  for (const auto& c : colliders) {
    stats.staticColliders += c->fixed && c->fixed->getBroadphaseHandle() != nullptr ? 1 : 0;
  }
  stats.awakeBodies = static_cast<int32_t>(awake.size());
  stats.stepsSimulated = stepsSimulated;
  stats.stepsSkipped = stepsSkipped;
  stats.contactQueries = world.Queries();
  return stats;
}

}  // namespace host
