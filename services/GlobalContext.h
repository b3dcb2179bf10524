#pragma once

namespace Brindle {

class IContext;

// The process-wide context slot, empty until the game's context fills it. Main thread only.
class GlobalContext {
 public:
  static IContext* Get();
  static void Set(IContext* context);
};

}  // namespace Brindle
