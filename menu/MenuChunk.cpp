/*
 * Reports where a scenery piece begins and ends along z, and moves it while rerolling its
 * decorations' sizes.
 */
#include "menu/MenuChunk.h"

#include "host/Random.h"
#include "host/SceneObject.h"

float MenuChunk::GetFrontZ() const {
  // Without an end marker the front edge is derived: a back edge at 40 with a LengthZ of 20 gives
  // 60.
  return _endTransform != nullptr ? _endTransform->Position().z : GetBehindZ() + LengthZ;
}

float MenuChunk::GetBehindZ() const {
  return GetTransform().Position().z;
}

void MenuChunk::SetZ(float z) {
  host::Vec3 p = GetTransform().Position();
  p.z = z;
  GetTransform().SetPosition(p);
  host::Random& random = _random != nullptr ? *_random : host::Random::Shared();
  for (host::Transform* item : _items) {
    const float s = random.Range(MIN_ITEM_SCALE, MAX_ITEM_SCALE);
    item->SetLocalScale(host::Vec3(s));
  }
}
