#include "core/Core.h"

#include "host/World.h"

void Core::OnCreate() {
  _instance = this;
  host::DontDestroyOnLoad(GetObject());
}

void Core::OnDestroy() {
  // Only at the end of the process (or of a test's engine): nothing may point at it then.
  if (_instance == this) _instance = nullptr;
}
