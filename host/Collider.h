#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Geometry.h"
#include "host/Math.h"
#include "host/Mesh.h"

namespace host {

class Rigidbody;
struct ColliderSlot;
class PhysicsWorld;
struct PhysicsBackend;

// A solid shape on a scene object, scaled by the object's lossy scale. It belongs to the
// nearest Rigidbody on its object or above it; without one it is static (it never moves by
// physics, but follows its transform when game code moves it). A trigger collider has no
// contact response: it passes through everything, and trigger volumes and ray casts still
// see it. A body whose colliders are all triggers is a trigger body. A collider on an object
// below its body's keeps the pose it had relative to the body when the body was last built
// (attached, enabled, activated or switched).
class Collider : public Component {
 public:
  enum class Kind : uint8_t { Box, Sphere, Hull };

  Kind ShapeKind() const { return kind_; }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and not being destroyed.
  bool IsSimulated() const;

  // The world-space box around the shape; a point at the object's position while the
  // collider is not simulated.
  host::Bounds Bounds() const;
  // The body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;

 protected:
  Collider(Kind kind, bool isTrigger) : kind_(kind), isTrigger_(isTrigger) {}
  void ShapeChanged();  // a subclass's dimensions changed

  void OnAttach() override;
  void OnDetach() override;
  void OnActiveChanged(bool active) override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsBackend;
  void Changed(bool shape);

  Kind kind_;
  bool isTrigger_;
  bool enabled_ = true;
  uint64_t sequence_ = 0;         // creation order, for deterministic reports
  ColliderSlot* slot_ = nullptr;  // the simulation's record, while attached
};

struct BoxColliderDef {
  Vec3 size{1.0f};    // metres, in the object's space (before its scale)
  Vec3 center{0.0f};  // in the object's space
  bool isTrigger = false;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const BoxColliderDef& def = {})
      : Collider(Kind::Box, def.isTrigger), size_(def.size), center_(def.center) {}

  Vec3 Size() const { return size_; }
  void SetSize(const Vec3& size);
  Vec3 Center() const { return center_; }
  void SetCenter(const Vec3& center);

 private:
  Vec3 size_;
  Vec3 center_;
};

struct SphereColliderDef {
  float radius = 0.5f;  // metres, scaled by the largest component of the lossy scale
  Vec3 center{0.0f};
  bool isTrigger = false;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(const SphereColliderDef& def = {})
      : Collider(Kind::Sphere, def.isTrigger), radius_(def.radius), center_(def.center) {}

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  Vec3 Center() const { return center_; }
  void SetCenter(const Vec3& center);

 private:
  float radius_;
  Vec3 center_;
};

// The convex hull of a mesh's positions, or of a point list when no mesh is given.
struct MeshColliderDef {
  MeshPtr mesh{};
  std::vector<Vec3> points{};  // object space
  bool isTrigger = false;
};

// A convex hull collider. The hull keeps at most MAX_HULL_POINTS points: the support points
// of the source in fixed, evenly spread directions, which keeps the outline and bounds the
// cost of every contact test. It is computed once per mesh or point list and shared by the
// colliders made from it; a change of the object's scale rescales it without computing it again.
class MeshCollider : public Collider {
 public:
  static constexpr size_t MAX_HULL_POINTS = 64;

  // Throws host::ArgumentError when the hull encloses no volume (see EnclosesVolume): the
  // contact tests cannot work with such a shape (no points at all crashes them), and a body
  // needs an inside for its mass.
  explicit MeshCollider(MeshColliderDef def);

  const MeshPtr& GetMesh() const { return mesh_; }
  // The hull's points in object space (before scale): the corners of the source's convex
  // hull, reduced to MAX_HULL_POINTS.
  const std::vector<Vec3>& HullPoints() const { return hull_; }

  // Whether `points` are finite and span a volume: four of them lie off one plane by more than
  // a millionth of their extent (a point, a line or a flat set do not). O(n).
  static bool EnclosesVolume(const std::vector<Vec3>& points);

  // The corners of the convex hull of `points`, at most `maxPoints` of them.
  static std::vector<Vec3> ReduceHull(const std::vector<Vec3>& points,
                                      size_t maxPoints = MAX_HULL_POINTS);

 private:
  MeshPtr mesh_;
  std::vector<Vec3> hull_;
};

}  // namespace host
