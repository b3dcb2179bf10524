#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace host {

// Handle returned by Event::Add; pass it to Event::Remove to take the handler back.
struct Subscription {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A list of callbacks with add and remove. Handlers bound to the same object and member function
// compare equal, so "remove, then add" keeps exactly one such handler. Handlers may add or remove
// handlers while the event is raised: an added handler is first called by the next raise, a
// removed one is not called again. Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Add(Handler handler) { return Push(std::move(handler), nullptr, {}); }

  template <class T>
  Subscription Add(T* object, void (T::*method)(Args...)) {
    return Push([object, method](Args... args) { (object->*method)(args...); }, object,
                KeyOf(method));
  }

  bool Remove(Subscription subscription) {
    for (auto& e : entries_) {
      if (e.id == subscription.id && e.live) return Erase(e);
    }
    return false;
  }

  // Removes the most recently added handler bound to object.method, as a delegate list would.
  template <class T>
  bool Remove(T* object, void (T::*method)(Args...)) {
    const auto key = KeyOf(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->live && it->object == object && it->method == key) return Erase(*it);
    }
    return false;
  }

  template <class T>
  bool Contains(T* object, void (T::*method)(Args...)) const {
    const auto key = KeyOf(method);
    for (const auto& e : entries_) {
      if (e.live && e.object == object && e.method == key) return true;
    }
    return false;
  }

  // Removes every handler bound to `object` (used when an object goes away).
  void RemoveAll(const void* object) {
    for (auto& e : entries_) {
      if (e.live && e.object == object) MarkRemoved(e);
    }
    if (depth_ == 0) Compact();
  }

  void Clear() {
    for (auto& e : entries_) {
      if (e.live) MarkRemoved(e);
    }
    if (depth_ == 0) Compact();
  }

  size_t Count() const { return live_; }
  bool Empty() const { return live_ == 0; }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();  // handlers added while raising wait for the next raise
    try {
      for (size_t i = 0; i < n; ++i) {
        if (entries_[i].live) entries_[i].handler(args...);
      }
    } catch (...) {
      Leave();
      throw;
    }
    Leave();
  }

  void operator()(Args... args) { Invoke(args...); }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    uint64_t id;
    Handler handler;
    const void* object;
    MethodKey method;
    bool live = true;  // false once removed; the entry itself goes when no raise is running
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  Subscription Push(Handler handler, const void* object, MethodKey method) {
    const uint64_t id = ++nextId_;
    entries_.push_back(Entry{id, std::move(handler), object, method});
    ++live_;
    return Subscription{id};
  }

  // A removed handler may be the one running (a handler that removes itself), so it is only
  // marked here and destroyed by Compact once no raise is running.
  void MarkRemoved(Entry& e) {
    e.live = false;
    e.object = nullptr;
    --live_;
  }
  bool Erase(Entry& e) {
    MarkRemoved(e);
    if (depth_ == 0) Compact();
    return true;
  }

  void Leave() {
    if (--depth_ == 0 && live_ != entries_.size()) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }

  // A deque: adding a handler while raising never moves the handler that is running.
  std::deque<Entry> entries_;
  uint64_t nextId_ = 0;
  size_t live_ = 0;
  int depth_ = 0;
};

}  // namespace host
