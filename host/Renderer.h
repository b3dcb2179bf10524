#pragma once

namespace host {

class World;

// Draws a frame of the world: its mesh renderers with their colours and outlines, bent by the
// curved world, its particles, then the UI. The engine calls Render once a frame, after the
// late updates. The headless backend draws nothing; the desktop one draws through OpenGL.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(World& world) = 0;
};

}  // namespace host
