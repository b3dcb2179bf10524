#pragma once

#include <optional>
#include <string>
#include <typeindex>

#include "host/Behaviour.h"
#include "host/Ref.h"

namespace BrindleGames {

// Registers a component of its object with the SingletonMap while it lives (set the fields
// before its creation: SceneObject::AddConfigured). Without a target it removes itself. By
// default its object survives scene loads.
class SingletonInstance : public host::Behaviour {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  bool IsRegistered() const { return _IsRegistered; }

  bool _CustomInstanceName = false;
  std::string _InstanceName;
  host::Ref<host::Component> _TargetInstance;
  bool _PersistAcrossScenes = true;

 private:
  friend class SingletonMap;
  bool _IsRegistered = false;
  // The type registered under: the target may be gone by the time this unregisters.
  std::optional<std::type_index> registeredType_;
};

}  // namespace BrindleGames
