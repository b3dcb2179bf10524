#pragma once

#include <cstdint>
#include <deque>

#include "host/Behaviour.h"
#include "host/Prefab.h"

class MenuChunk;
namespace host {
class Transform;
}

// An endless strip of scenery along the map: a fixed number of chunks laid end to end from
// z = 0, and every frame at most one chunk taken from the end the camera moves away from and
// put at the end it moves towards. A far jump of the camera is caught up over several frames.
class MenuChunkManager : public host::Behaviour {
 public:
  host::Prefab _chunkTemplate;                 // builds an object carrying a MenuChunk
  host::Transform* CameraTransform = nullptr;  // the strip follows its z
  std::deque<MenuChunk*> ActiveChunks;         // back (smaller z) to front
  int32_t _chunkInitCount = 5;

  void Start() override;
  void Update() override;
};
