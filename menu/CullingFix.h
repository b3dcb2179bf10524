#pragma once

#include "host/Behaviour.h"

namespace host {
class MeshRenderer;
}

// Keeps a mesh that the curved world draws far from its vertices from being culled: at start
// its bounds become a 500-unit box around the middle of the main camera's view depth.
class CullingFix : public host::Behaviour {
 public:
  host::MeshRenderer* frontRenderer = nullptr;

  static constexpr float BOUNDS_SIZE = 500.0f;  // world units on every axis

  void Start() override;
};
