#pragma once

#include <cstddef>
#include <type_traits>

#include "host/Object.h"

namespace host {

// A weak reference to an engine object. It reads empty once the object has been destroyed,
// and never aliases another object that later takes its slot.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectHandle Handle() const { return handle_; }
  void Reset() { handle_ = {}; }

  // Two references are equal when they name the same object, or when both read empty.
  friend bool operator==(const Ref& a, const Ref& b) {
    return a.handle_ == b.handle_ || (a.Get() == nullptr && b.Get() == nullptr);
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectHandle handle_;
};

}  // namespace host
