/*
 * Keeps registered components in a per-engine table keyed by exact runtime type, which Register
 * fills, Unregister empties by type, and look-ups read through EntriesOf.
 */
#include "services/SingletonMap.h"

#include "host/Engine.h"
#include "services/SingletonInstance.h"

namespace BrindleGames {
namespace {
SingletonMap::Registry& Held() {
  return host::Engine::Instance().State<SingletonMap::Registry>();
}
}  // namespace

bool SingletonMap::Register(SingletonInstance& instance) {
  host::Component* target = instance._TargetInstance.Get();
  if (target == nullptr) return false;
  // The dereference yields the dynamic type: a Derived target held as a Component is filed under
  // Derived, so a look-up by its base class does not find it.
  const std::type_index type(typeid(*target));
  Held()[type].push_back(SingletonMapEntry{
      instance._CustomInstanceName ? instance._InstanceName : std::string(), target});
  instance.registeredType_ = type;
  return true;
}

void SingletonMap::Unregister(const SingletonInstance& instance) {
  // The type is unset when registration failed, so nothing is erased then.
  if (instance.registeredType_) Held().erase(*instance.registeredType_);
}

const SingletonMap::Registry& SingletonMap::Instances() {
  return Held();
}

const std::vector<SingletonMapEntry>* SingletonMap::EntriesOf(const std::type_info& type) {
  const Registry& registry = Held();
  const auto it = registry.find(std::type_index(type));
  return it == registry.end() ? nullptr : &it->second;
}

}  // namespace BrindleGames
