#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

class PhysicsWorld;
struct PhysicsBackend;
struct TriggerSlot;

// A box, or the convex hull of points, in its object's space.
struct TriggerVolumeDef {
  Vec3 size{1.0f};             // metres, before the object's scale
  Vec3 center{0.0f};           // object space
  std::vector<Vec3> points{};  // when given, the volume is their convex hull (size is ignored)
};

// A region that, after every physics step, tells the behaviours of its object about each
// collider inside it (Behaviour::OnTriggerStay), in the colliders' creation order. Only
// colliders that belong to a rigid body are reported (trigger colliders included); static
// colliders, disabled colliders and inactive objects are not, nor colliders of the volume's own
// object. The volume follows its object's pose and lossy scale; it does not collide with
// anything and ray casts do not see it.
class TriggerVolume : public Component {
 public:
  explicit TriggerVolume(TriggerVolumeDef def = {}) : def_(std::move(def)) {}

  const TriggerVolumeDef& Def() const { return def_; }
  void SetDef(TriggerVolumeDef def);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsBackend;
  TriggerVolumeDef def_;
  bool enabled_ = true;
  TriggerSlot* slot_ = nullptr;
};

}  // namespace host
