/*
 * Ties a map entry to this component's lifetime: creation registers the target or destroys the
 * component, and destruction unregisters only after a successful registration.
 */
#include "services/SingletonInstance.h"

#include "host/World.h"
#include "services/SingletonMap.h"

namespace BrindleGames {

void SingletonInstance::OnCreate() {
  _IsRegistered = SingletonMap::Register(*this);
  if (!_IsRegistered) {
    host::Destroy(*this);
    return;
  }
  if (_PersistAcrossScenes && GetObject().ParentObject() == nullptr) {
    host::DontDestroyOnLoad(GetObject());
  }
}

void SingletonInstance::OnDestroy() {
  if (_IsRegistered) SingletonMap::Unregister(*this);
  _IsRegistered = false;
}

}  // namespace BrindleGames
