#pragma once

#include <utility>

#include "host/MessageBus.h"

namespace Brindle {
namespace Observing {

// Base of every message the service layer sends on the engine's bus.
class Observable {
 public:
  virtual ~Observable() = default;
};

}  // namespace Observing

// The service layer's side of the engine's message bus: listeners by message type. Main
// thread only.
class GlobalObserver {
 public:
  template <class T>
  static host::Subscription AddObserver(host::MessageBus::Listener<T> listener) {
    return host::Messages().Subscribe<T>(std::move(listener));
  }
  template <class T, class O>
  static host::Subscription AddObserver(O* object, void (O::*method)(const T&)) {
    return host::Messages().Subscribe<T>(object, method);
  }
  template <class T>
  static bool RemoveObserver(host::Subscription listener) {
    return host::Messages().Unsubscribe<T>(listener);
  }
  template <class T, class O>
  static bool RemoveObserver(O* object, void (O::*method)(const T&)) {
    return host::Messages().Unsubscribe<T>(object, method);
  }
  template <class T>
  static void NotifyObservers(const T& message) {
    host::Messages().Send(message);
  }
};

namespace Observing {

// A message type that carries its own listener operations: `struct CountryFound :
// BasicObservable<CountryFound> { ... };` then CountryFound::AddObserver(...).
template <class T>
class BasicObservable : public Observable {
 public:
  // Nothing to release; a message type with resources overrides it.
  virtual void Dispose() {}

  static host::Subscription AddObserver(host::MessageBus::Listener<T> listener) {
    return GlobalObserver::AddObserver<T>(std::move(listener));
  }
  static bool RemoveObserver(host::Subscription listener) {
    return GlobalObserver::RemoveObserver<T>(listener);
  }
  static void NotifyObservers(const T& message) { GlobalObserver::NotifyObservers(message); }
  // Sends a default T, then disposes it, also when a listener threw.
  static void NotifyObservers() {
    T message{};
    try {
      GlobalObserver::NotifyObservers(message);
    } catch (...) {
      message.Dispose();
      throw;
    }
    message.Dispose();
  }
};

}  // namespace Observing
}  // namespace Brindle
