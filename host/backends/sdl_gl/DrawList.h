#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/Math.h"
#include "host/Mesh.h"

namespace host {

class ParticleSystem;
class UIImage;
class UIText;
class World;

// One mesh renderer to draw this frame.
struct MeshDraw {
  const MeshPtr* mesh = nullptr;  // the renderer's own pointer, valid until the frame ends
  Mat4 model{1.0f};               // as drawn: transforms and animator poses, parents first
  Vec4 color{1.0f};               // "_BaseColor", its alpha times the animators' alphas
  Vec4 outlineColor{0.0f};        // with outlineWidth > 0: the outline around this mesh
  float outlineWidth = 0.0f;      // pixels at 1080 pixels of screen width; 0: none
  float windSway = 0.0f;          // the renderer's "_WindSway" red value: how much it sways
  int layer = 0;
};

// One particle of a playing effect, as a camera-facing disc.
struct ParticleSprite {
  Vec3 position{0.0f};  // world units
  float size = 0.1f;    // world units across
  Vec4 color{1.0f};
};

// One image or text of a canvas, in drawing order.
struct UiDraw {
  enum class Kind : uint8_t { Image, Text };
  Kind kind = Kind::Image;
  // The rectangle as drawn, in screen pixels: bottom left, top left, top right, bottom right.
  std::array<Vec2, 4> corners{};
  Vec2 localSize{0.0f};  // the rectangle in its own units
  float pixelsPerUnit = 1.0f;
  Vec4 color{1.0f};     // the graphic's colour, alphas of animators and a button's look
  bool greyed = false;  // part of a button that is not interactable
  const UIImage* image = nullptr;
  const UIText* text = nullptr;
};

// What a frame shows, read from the world without touching the graphics library, so the
// renderer's passes only turn it into draw calls (and tests can read it). Reused from frame to
// frame: once its vectors have grown, gathering allocates nothing.
struct DrawList {
  std::vector<MeshDraw> meshes;
  std::vector<ParticleSprite> particles;
  std::vector<UiDraw> ui;

  void Clear() {
    meshes.clear();
    particles.clear();
    ui.clear();
  }
};

// Walks the world's active objects: mesh renderers (with the outline of the nearest enabled
// Outline on the object or above it), particle effects that are alive, and the canvases in
// their drawing order. Animators on an object move what is drawn of it and below it: the
// object's transform followed by the pose's offset (parent space), rotation and scale, its
// alpha multiplying the colours. A pressed button is drawn a little smaller and darker.
void GatherDraws(const World& world, DrawList& out);

// The particles an effect shows now, emitted from `origin`: a pure function of its settings and
// the time since it was played, so the effect needs no state of its own in the renderer.
void GatherParticles(const ParticleSystem& system, const Vec3& origin, float alpha,
                     std::vector<ParticleSprite>& out);

}  // namespace host
