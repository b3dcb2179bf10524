#pragma once

#include <cstdint>

#include "host/Renderer.h"

namespace host {

// The renderer without a screen. It draws nothing: every state a picture would show (meshes,
// colours, outlines, bends, particles, animator poses) lives in the components themselves,
// where tests and the game read it, so there is nothing to compute here. It counts frames.
class HeadlessRenderer : public Renderer {
 public:
  void Render(World&) override { ++frames_; }
  int64_t FramesRendered() const { return frames_; }

 private:
  int64_t frames_ = 0;
};

}  // namespace host
