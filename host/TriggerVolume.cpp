/*
 * Registers the volume with the current physics world while attached and reports shape changes to
 * it.
 */
#include "host/TriggerVolume.h"

#include "host/PhysicsWorld.h"

namespace host {

void TriggerVolume::SetDef(TriggerVolumeDef def) {
  def_ = std::move(def);
  // Without a slot, the shape is only stored.
  if (slot_ != nullptr) PhysicsWorld::Current().Changed(*this);
}

void TriggerVolume::OnAttach() {
  PhysicsWorld::Current().Attach(*this);
}

void TriggerVolume::OnDetach() {
  PhysicsWorld::Current().Detach(*this);
}

}  // namespace host
