#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Engine.h"
#include "host/Errors.h"
#include "services/GlobalDispatcher.h"

namespace Brindle {

enum class FutureState : int32_t { Pending = 0, Processing = 1, Success = 2, Error = 3 };

template <class T>
class IFuture;

// A completion callback of a future. Copies of one callback are the same callback, so
// registering it twice keeps it once; two callbacks made from separate lambdas differ.
template <class T>
class FutureCallback {
 public:
  FutureCallback() = default;
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, IFuture<T>&> &&
                                              !std::is_same_v<std::decay_t<F>, FutureCallback>>>
  FutureCallback(F&& fn)
      : fn_(std::make_shared<const std::function<void(IFuture<T>&)>>(std::forward<F>(fn))) {}

  void operator()(IFuture<T>& future) const { (*fn_)(future); }
  explicit operator bool() const { return fn_ != nullptr; }
  friend bool operator==(const FutureCallback& a, const FutureCallback& b) {
    return a.fn_ == b.fn_;
  }

 private:
  std::shared_ptr<const std::function<void(IFuture<T>&)>> fn_;
};

template <class T>
class IFuture {
 public:
  virtual ~IFuture() = default;
  virtual FutureState State() const = 0;
  // The result once Success; T's default otherwise.
  virtual const T& Value() const = 0;
  // The failure once Error; null otherwise.
  virtual std::exception_ptr Error() const = 0;
  virtual IFuture& OnSuccess(FutureCallback<T> callback) = 0;
  virtual IFuture& OnError(FutureCallback<T> callback) = 0;
  virtual IFuture& OnComplete(FutureCallback<T> callback) = 0;
};

// A result that arrives later: computed on the engine's worker pool (Process) or handed in
// (Assign, Fail), and delivered to its callbacks on the main thread through the global
// dispatcher. The outcome is published by the state, written last; the callback lists are main
// thread only (callbacks are registered there, and delivered there). A future is shared: the
// worker and the delivery keep it alive, so make it with Create().
template <class T>
class Future final : public IFuture<T>, public std::enable_shared_from_this<Future<T>> {
  struct Token {};

 public:
  static std::shared_ptr<Future> Create() { return std::make_shared<Future>(Token{}); }
  explicit Future(Token) {}

  // Runs `func` on a worker thread; its result, or what it throws, completes the future.
  Future& Process(std::function<T()> func) {
    if (State() != FutureState::Pending) {
      throw host::InvalidOperationError("Cannot process future that isn't in Pending state");
    }
    _State.store(FutureState::Processing);
    host::Engine::Instance().Workers().Post(
        [self = this->shared_from_this(), func = std::move(func)] {
          std::exception_ptr error;
          T value{};
          try {
            value = func();
          } catch (...) {
            error = std::current_exception();
          }
          if (error) {
            self->Complete(T{}, error);
          } else {
            self->Complete(std::move(value), nullptr);
          }
        });
    return *this;
  }

  void Assign(T value) {
    if (State() != FutureState::Pending) {
      throw host::InvalidOperationError("Cannot assign future that isn't in the Pending state");
    }
    Complete(std::move(value), nullptr);
  }

  void Fail(std::exception_ptr error) {
    if (State() != FutureState::Pending) {
      throw host::InvalidOperationError("Cannot fail future that isn't in the Pending state");
    }
    Complete(T{}, error);
  }

  FutureState State() const override { return _State.load(); }
  const T& Value() const override { return _Value; }
  std::exception_ptr Error() const override { return _Error; }

  Future& OnSuccess(FutureCallback<T> callback) override {
    return Register(FutureState::Success, _SuccessCallbacks, std::move(callback));
  }

  Future& OnError(FutureCallback<T> callback) override {
    return Register(FutureState::Error, _ErrorCallbacks, std::move(callback));
  }

  Future& OnComplete(FutureCallback<T> callback) override {
    const FutureState state = State();
    if (state == FutureState::Success || state == FutureState::Error) {
      CallNowOrPost(std::move(callback));
    } else {
      AddOnce(_SuccessCallbacks, callback);
      AddOnce(_ErrorCallbacks, callback);
    }
    return *this;
  }

 private:
  // A callback for one outcome: called (or posted) at once when the future has it, kept until
  // it comes while pending, dropped when the other outcome came.
  Future& Register(FutureState outcome, std::vector<FutureCallback<T>>& list,
                   FutureCallback<T> callback) {
    const FutureState state = State();
    if (state == outcome) {
      CallNowOrPost(std::move(callback));
    } else if (state != FutureState::Success && state != FutureState::Error) {
      AddOnce(list, callback);
    }
    return *this;
  }

  // Value and error first, the state last: a thread that sees the state sees them too.
  void Complete(T value, std::exception_ptr error) {
    _Value = std::move(value);
    _Error = error;
    const bool success = error == nullptr;
    _State.store(success ? FutureState::Success : FutureState::Error);
    GlobalDispatcher::InvokeAsync(
        [self = this->shared_from_this(), success] { self->RunCallbacks(success); });
  }

  // Main thread. A callback that throws stops the run; the lists then stay as they are.
  void RunCallbacks(bool success) {
    const std::vector<FutureCallback<T>>& list = success ? _SuccessCallbacks : _ErrorCallbacks;
    for (size_t i = 0; i < list.size(); ++i) list[i](*this);
    _SuccessCallbacks.clear();
    _ErrorCallbacks.clear();
  }

  void CallNowOrPost(FutureCallback<T> callback) {
    if (GlobalDispatcher::IsMainThread()) {
      callback(*this);
    } else {
      GlobalDispatcher::InvokeAsync(
          [self = this->shared_from_this(), callback = std::move(callback)] { callback(*self); });
    }
  }

  static void AddOnce(std::vector<FutureCallback<T>>& list, const FutureCallback<T>& callback) {
    if (!callback) return;
    for (const auto& held : list) {
      if (held == callback) return;
    }
    list.push_back(callback);
  }

  std::atomic<FutureState> _State{FutureState::Pending};  // sequentially consistent
  T _Value{};
  std::exception_ptr _Error;
  std::vector<FutureCallback<T>> _SuccessCallbacks;
  std::vector<FutureCallback<T>> _ErrorCallbacks;
};

}  // namespace Brindle
