#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/Renderer.h"
#include "host/backends/sdl_gl/DrawList.h"
#include "host/backends/sdl_gl/Png.h"
#include "host/backends/sdl_gl/RenderStats.h"

namespace host {

class Camera;
class GlScene;
class GlUi;

// The desktop renderer over OpenGL 3.3 core (a context must be current while it lives). A
// frame is drawn into a multisampled offscreen target the size of the Screen: for every
// enabled camera in depth order (culling mask, background) the 3D scene (GlScene), then the
// canvases (GlUi). The target is then resolved, handed to `present` (which shows it in the
// window), and written to a PNG when a capture was asked for that frame.
//
// Of the global shader values it reads the game's wind ("WIND_SETTINGS_WorldDirectionAndSpeed",
// "WIND_SETTINGS_Turbulence"): a mesh renderer with a "_WindSway" colour property sways in it,
// its vertices the more the higher they stand above the object's origin (red: how much).
class GlRenderer : public Renderer {
 public:
  // `present` is called after each frame with the resolved frame bound for reading; empty:
  // frames are only kept (offscreen rendering, screenshots).
  GlRenderer(const std::filesystem::path& fontFile,
             std::function<void(int width, int height)> present);
  ~GlRenderer() override;

  void Render(World& world) override;

  // Writes the frame rendered while Time::FrameCount() == `frame` (the frame-th frame, from 0)
  // to `file`; several frames may be asked for. CaptureDone() is empty until every frame asked
  // for has been rendered, then tells whether all were written.
  void CaptureFrame(int64_t frame, std::filesystem::path file);
  std::optional<bool> CaptureDone() const;
  // The last frame, read back (rows from the top).
  RgbaImage ReadFrame() const;

  const RenderStats& Stats() const { return stats_; }
  const DrawList& LastDrawList() const { return list_; }

 private:
  void EnsureTargets(int width, int height);
  void DeleteTargets();
  void WriteCaptures();  // the captures asked for this frame

  std::unique_ptr<GlScene> scene_;
  std::vector<Camera*> cameras_;  // scratch: this frame's cameras in depth order
  std::unique_ptr<GlUi> ui_;
  std::function<void(int, int)> present_;
  DrawList list_;
  RenderStats stats_;
  int samples_ = 4;
  int width_ = 0;
  int height_ = 0;
  uint32_t msaaFbo_ = 0;
  uint32_t msaaColor_ = 0;
  uint32_t msaaDepth_ = 0;
  uint32_t resolveFbo_ = 0;
  uint32_t resolveColor_ = 0;
  struct Capture {
    int64_t frame;
    std::filesystem::path file;
  };
  std::vector<Capture> captures_;  // asked for and not rendered yet
  bool captured_ = false;          // a capture was rendered
  bool captureFailed_ = false;     // and one could not be written
  bool reportedError_ = false;
};

}  // namespace host
