#pragma once

#include <cstddef>

namespace host {

// What the last frame cost the desktop renderer on the main thread.
struct RenderStats {
  double gatherMs = 0.0;   // reading the world into the draw list
  double prepareMs = 0.0;  // sorting into batches, instance data and its upload, shadow fit
  double submitMs = 0.0;   // gathering plus every graphics call of the frame, before presenting
  size_t meshDraws = 0;    // mesh renderers drawn
  size_t drawCalls = 0;    // 3D draw calls (instanced), all passes and cameras
  size_t uiDraws = 0;      // images and texts
  size_t particles = 0;
  size_t cachedMeshes = 0;  // meshes held by the graphics card
};

}  // namespace host
