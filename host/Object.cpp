#include "host/Object.h"

#include <vector>

#include "host/Check.h"
#include "host/MainThread.h"

namespace host {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Process-wide and never freed, so a handle kept past an engine's life still resolves (to
// nothing) safely. Main thread only.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
};

ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable();
  return *table;
}

}  // namespace

Object::Object() {
  // A constructor cannot refuse: a release build logs the race and goes on.
  PLUMVALE_CHECK(IsMainThread(), "engine objects are created on the main thread");
  auto& table = Table();
  uint32_t index;
  if (!table.freeList.empty()) {
    index = table.freeList.back();
    table.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[index].object = this;
  handle_ = ObjectHandle{index, table.slots[index].generation};
}

Object::~Object() {
  auto& table = Table();
  auto& slot = table.slots[handle_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  table.freeList.push_back(handle_.index);
}

Object* Object::Resolve(ObjectHandle handle) {
  auto& table = Table();
  if (handle.generation == 0 || handle.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace host
