#pragma once

#include <cstdint>
#include <string>

namespace host {

// Identity of a live engine object: a slot in the process-wide object table and the generation
// of that slot. A destroyed object's slot gets a new generation, so an old handle no longer
// matches it even when the slot is reused.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectHandle&) const = default;
};

// Base of everything a Ref can point at (scene objects and their components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }

  // Looks a handle up in the table; null once the object is gone.
  static Object* Resolve(ObjectHandle handle);

 private:
  ObjectHandle handle_;
};

}  // namespace host
