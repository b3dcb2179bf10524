#pragma once

#include <mutex>

#include "host/Behaviour.h"
#include "host/Engine.h"
#include "host/World.h"
#include "services/TypeName.h"

namespace BrindleGames {

// A component of which one instance is current: Current finds one in the open scenes or makes
// an object "[TYPE]" with a new one. A second instance removes itself at its creation. By
// default the current one's object survives scene loads. Derive as
// `class Ads : public SingletonBehaviorBase<Ads>` and put the set-up in OnAwake; a subclass
// that overrides OnCreate or OnDestroy calls these first.
template <class T>
class SingletonBehaviorBase : public host::Behaviour {
 public:
  static T& Current() {
    std::lock_guard lock(lock_);  // recursive: making the instance runs its OnCreate here
    if (currentInstance_ == nullptr) currentInstance_ = FindLive();
    if (currentInstance_ == nullptr) {
      host::CreateObject("[" + Brindle::TypeName(typeid(T)) + "]").template AddComponent<T>();
    }
    return *currentInstance_;
  }
  static bool HasCurrent() {
    std::lock_guard lock(lock_);
    return currentInstance_ != nullptr;
  }
  static void ResetInstance() {
    std::lock_guard lock(lock_);
    currentInstance_ = nullptr;
  }

  void OnCreate() override {
    std::lock_guard lock(lock_);
    if (currentInstance_ != nullptr && currentInstance_ != this) {
      host::Destroy(*this);  // a duplicate
      return;
    }
    currentInstance_ = static_cast<T*>(this);
    OnAwake();
    if (_PersistAcrossScenes && GetObject().ParentObject() == nullptr) {
      host::DontDestroyOnLoad(GetObject());
    }
  }
  void OnDestroy() override {
    std::lock_guard lock(lock_);
    if (currentInstance_ == this) currentInstance_ = nullptr;
  }
  virtual void OnAwake() {}

  // Whether the current instance's object survives scene loads.
  bool _PersistAcrossScenes = true;

 private:
  static T* FindLive() {
    for (const auto& object : host::Engine::Instance().GetWorld().Objects()) {
      if (object == nullptr || object->IsDestroying()) continue;
      if (T* found = object->template GetComponent<T>()) return found;
    }
    return nullptr;
  }

  static inline T* currentInstance_ = nullptr;
  static inline std::recursive_mutex lock_;
};

}  // namespace BrindleGames
