#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/CurvedWorld.h"
#include "host/Math.h"
#include "host/Mesh.h"
#include "host/backends/sdl_gl/GlProgram.h"

namespace host {

struct DrawList;
struct MeshDraw;

// What one camera sees, for the scene pass.
struct SceneView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Quat rotation = IdentityQuat();
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  uint32_t cullingMask = 0xFFFFFFFFu;
  int width = 1;  // pixels of the target
  int height = 1;
  std::optional<CurvedWorldDef> bend;  // the curved world in use, if any
  Vec4 wind{0.0f};    // the wind's direction times its speed (m/s), and its turbulence
  float time = 0.0f;  // seconds of game time, for the sway
};

// The 3D part of a frame: lit meshes with vertex colours and their base colour, a shadow map
// from the sun, outlines and particles. Meshes go to the graphics card once per MeshPtr (cached
// by address, dropped once every owner has let go) and are drawn instanced: one draw call per
// mesh and pass, whatever the number of items sharing it.
class GlScene {
 public:
  GlScene();
  ~GlScene();
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;

  // Draws into the framebuffer `target` (already cleared): shadows, opaque meshes, transparent
  // ones back to front, outlines, particles.
  void Draw(const DrawList& list, const SceneView& view, uint32_t target);
  // Frees the meshes no renderer holds any more; cheap, called once a frame.
  void ReleaseUnused();
  // A soft vertical gradient around the camera's background colour, over the whole target.
  void DrawBackground(const Vec4& color);
  // Darkens the corners of the 3D picture a little (before the canvases are drawn over it).
  void DrawVignette();
  size_t CachedMeshes() const { return meshes_.size(); }
  size_t DrawCallsLastFrame() const { return drawCalls_; }
  // Milliseconds the last Draw spent preparing its batches (sorting, instance data, uploads).
  double PrepareMsLastFrame() const { return prepareMs_; }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;  // an expired one means the address may be reused
    uint32_t vao = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int32_t indexCount = 0;
  };
  // Per-instance data, as the vertex stage reads it.
  struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 outline;  // rgb, and the width in pixels
    Vec4 wind;     // sway strength
  };
  struct Batch {
    const GpuMesh* mesh;
    int32_t first;  // into the instance buffer
    int32_t count;
  };

  GpuMesh& Upload(const MeshPtr& mesh);
  void BuildBatches(const DrawList& list, const SceneView& view);
  void DrawBatches(const std::vector<Batch>& batches);
  void BindInstances(const GpuMesh& mesh, int32_t first) const;
  void FitShadow(const DrawList& list, const SceneView& view);
  void DrawShadows(const SceneView& view);
  void DrawOutlines(const SceneView& view, uint32_t target);
  void DrawParticles(const DrawList& list, const SceneView& view);
  void SetBend(const GlProgram& program, const SceneView& view) const;
  void EnsureMask(int width, int height);

  GlProgram lit_;
  GlProgram depth_;
  GlProgram mask_;
  GlProgram outline_;
  GlProgram particles_;
  GlProgram background_;
  GlProgram vignette_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // instances the buffer holds
  std::vector<Instance> instances_;
  std::vector<uint32_t> order_;  // scratch: draws sorted into batches
  std::vector<Batch> opaque_;
  std::vector<Batch> transparent_;
  std::vector<Batch> outlined_;
  uint32_t shadowFbo_ = 0;
  uint32_t shadowMap_ = 0;
  Mat4 lightViewProjection_{1.0f};
  uint32_t maskFbo_ = 0;
  uint32_t maskTexture_ = 0;
  int maskWidth_ = 0;
  int maskHeight_ = 0;
  Vec4 outlineBox_{0.0f};  // screen pixels the outlines may cover: min x, min y, max x, max y
  float outlineMaxWidth_ = 0.0f;
  uint32_t emptyVao_ = 0;  // for full-screen triangles, which need no attributes
  uint32_t particleVao_ = 0;
  uint32_t particleBuffer_ = 0;
  size_t particleCapacity_ = 0;
  size_t drawCalls_ = 0;
  double prepareMs_ = 0.0;
  int64_t frame_ = 0;
};

}  // namespace host
