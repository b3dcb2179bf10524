#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace BrindleGames {

class SingletonInstance;

struct SingletonMapEntry {
  std::string InstanceName;
  host::Ref<host::Component> Instance;
};

// Finds scene components by their type and, optionally, a name: components register through a
// SingletonInstance on their object. The registry is kept with the engine, so every engine
// starts with none. Main thread only.
class SingletonMap {
 public:
  using Registry = std::unordered_map<std::type_index, std::vector<SingletonMapEntry>>;

  // Adds the instance's target under its type (the target's own, most derived type) and its
  // name when it has a custom one; false, adding nothing, when it has no target.
  static bool Register(SingletonInstance& instance);
  // Forgets every instance registered under the target's type, not only this one.
  static void Unregister(const SingletonInstance& instance);

  // The instance registered under T: the first one for an empty name, else the first one of
  // that name (exact); nothing when T, or a name under it, was never registered, or when the
  // component has gone.
  template <class T>
  static T* GetInstance(const std::string& name = {}) {
    const std::vector<SingletonMapEntry>* entries = EntriesOf(typeid(T));
    if (entries == nullptr) return nullptr;
    for (const SingletonMapEntry& entry : *entries) {
      if (name.empty() || entry.InstanceName == name) {
        return dynamic_cast<T*>(entry.Instance.Get());
      }
    }
    return nullptr;
  }

  static const Registry& Instances();

 private:
  static const std::vector<SingletonMapEntry>* EntriesOf(const std::type_info& type);
};

}  // namespace BrindleGames
