#pragma once

#include <string>

#include "services/SingletonMap.h"

namespace BrindleGames {

// The registry's look-up under its usual name.
class Singleton {
 public:
  template <class T>
  static T* GetInstance(const std::string& name = {}) {
    return SingletonMap::GetInstance<T>(name);
  }
};

}  // namespace BrindleGames
