#pragma once

#include <functional>

namespace Brindle {

// Runs work on the main thread for code on any thread.
class IDispatcher {
 public:
  using Action = std::function<void()>;
  virtual ~IDispatcher() = default;
  // Runs `action` on the main thread without waiting for it.
  virtual void InvokeAsync(Action action) = 0;
  // Runs `action` on the main thread and returns once it has run; what it throws is thrown
  // here.
  virtual void Invoke(Action action) = 0;
  virtual bool IsMainThread() const = 0;
};

}  // namespace Brindle
