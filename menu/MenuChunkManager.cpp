/*
 * Lays the chunks end to end at the start and afterwards only moves them from one end of the strip
 * to the other as the camera travels.
 */
#include "menu/MenuChunkManager.h"

#include "host/SceneObject.h"
#include "menu/MenuChunk.h"

void MenuChunkManager::Start() {
  float z = 0.0f;
  for (int32_t i = 0; i < _chunkInitCount; ++i) {
    host::SceneObject& object =
        host::Instantiate(_chunkTemplate, host::Vec3(0.0f), host::IdentityQuat(), &GetTransform());
    MenuChunk* chunk = object.GetComponent<MenuChunk>();
    if (chunk == nullptr) continue;
    chunk->SetZ(z);
    z += chunk->GetLengthZ();
    ActiveChunks.push_back(chunk);
  }
}

void MenuChunkManager::Update() {
  if (ActiveChunks.size() < 3 || CameraTransform == nullptr) return;
  const MenuChunk& third = *ActiveChunks[2];
  const float z = CameraTransform->Position().z;
  // With five chunks of length 20 from z = 0, the third spans 40 to 60: a camera at 61 sends the
  // first chunk from 0 to 100.
  if (third.IsFrontMe(z)) {
    MenuChunk* first = ActiveChunks.front();
    ActiveChunks.pop_front();
    first->SetZ(ActiveChunks.back()->GetFrontZ());
    ActiveChunks.push_back(first);
  } else if (third.IsBehindMe(z)) {
    MenuChunk* last = ActiveChunks.back();
    ActiveChunks.pop_back();
    // SetZ places the back edge, so the chunk's own length is subtracted to make its front edge
    // meet the strip.
    last->SetZ(ActiveChunks.front()->GetBehindZ() - last->GetLengthZ());
    ActiveChunks.push_front(last);
  }
}
