#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "host/Event.h"

namespace host {

// A typed publish/subscribe bus: listeners register for one message type and receive every
// message of exactly that type sent through the bus. A listener added while a message is being
// sent first hears the next one; a listener removed meanwhile is not called again. What a
// listener throws reaches the sender. Main thread only; the engine's one bus is Messages().
//   auto sub = host::Messages().Subscribe<CountryFound>([](const CountryFound& m) { ... });
//   host::Messages().Send(CountryFound{"de"});
//   host::Messages().Unsubscribe<CountryFound>(sub);
class MessageBus {
 public:
  template <class T>
  using Listener = std::function<void(const T&)>;

  template <class T>
  Subscription Subscribe(Listener<T> listener) {
    return Channel<T>().Add(std::move(listener));
  }
  // A listener bound to a member function; the same object and function name one listener,
  // so it can be removed by naming them again.
  template <class T, class O>
  Subscription Subscribe(O* object, void (O::*method)(const T&)) {
    return Channel<T>().Add(object, method);
  }

  template <class T>
  bool Unsubscribe(Subscription subscription) {
    Event<const T&>* channel = Find<T>();
    return channel != nullptr && channel->Remove(subscription);
  }
  template <class T, class O>
  bool Unsubscribe(O* object, void (O::*method)(const T&)) {
    Event<const T&>* channel = Find<T>();
    return channel != nullptr && channel->Remove(object, method);
  }

  // Calls every listener of T, in the order they subscribed. A type nobody listens to costs a
  // hash look-up.
  template <class T>
  void Send(const T& message) {
    if (Event<const T&>* channel = Find<T>()) channel->Invoke(message);
  }

  template <class T>
  size_t ListenerCount() const {
    const auto it = channels_.find(std::type_index(typeid(T)));
    return it == channels_.end() ? 0 : static_cast<const Typed<T>&>(*it->second).event.Count();
  }

 private:
  struct Untyped {
    virtual ~Untyped() = default;
  };
  template <class T>
  struct Typed final : Untyped {
    Event<const T&> event;
  };

  template <class T>
  Event<const T&>& Channel() {
    std::unique_ptr<Untyped>& held = channels_[std::type_index(typeid(T))];
    if (!held) held = std::make_unique<Typed<T>>();
    return static_cast<Typed<T>&>(*held).event;
  }
  template <class T>
  Event<const T&>* Find() {
    const auto it = channels_.find(std::type_index(typeid(T)));
    return it == channels_.end() ? nullptr : &static_cast<Typed<T>&>(*it->second).event;
  }

  // A channel, once made, stays for the bus's life: a send in progress walks it.
  std::unordered_map<std::type_index, std::unique_ptr<Untyped>> channels_;
};

// The engine's bus (kept with the engine, so every engine starts with no listeners).
MessageBus& Messages();

}  // namespace host
