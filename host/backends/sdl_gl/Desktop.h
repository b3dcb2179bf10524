#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/Backends.h"
#include "host/Errors.h"
#include "host/backends/sdl_gl/RenderStats.h"

namespace host {

class GlRenderer;

struct DesktopDef {
  std::string title = "Plumvale";
  int width = 540;  // window size in screen points (pixels, on most screens)
  int height = 960;
  bool fullscreen = false;
  // Never shown: frames are drawn offscreen at exactly width × height pixels (screenshots).
  bool offscreen = false;
  bool audio = true;  // open the sound device; without it sound stays on the silent output
  bool vsync = true;  // wait for the display between frames (else frames are paced at 60/s)
  std::filesystem::path fontFile;  // empty: DejaVu Sans Bold from the system's fonts
};

// No window could be opened: no display, or no OpenGL 3.3 core context.
class DesktopUnavailable : public Error {
 public:
  using Error::Error;
};

// The desktop front end: an SDL window with an OpenGL 3.3 core context, and the backends that
// live on it, handed to the engine (TakeBackends): the GL renderer, the SDL pointer and key
// source (mouse and touch as one pointer, the window's y axis flipped to the engine's
// bottom-left origin), the SDL audio device output and the vibrator (the rumble of an attached
// haptic device). Window events reach the running engine at its input poll: closing the window
// requests the quit, losing the focus pauses the application and getting it back resumes it,
// and the screen follows the window's size (its drawable size; offscreen, its size in screen
// points). The engine's frame loop runs as ever; it is only fed other backends. The renderer
// draws with this window's context, so the engine goes first: destroy this object after it.
class Desktop {
 public:
  // Throws DesktopUnavailable with the reason when there is no display or no suitable GL.
  explicit Desktop(const DesktopDef& def);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The renderer, the pointer, the vibrator and (unless muted or there is none) the sound
  // device, for the engine; once. The renderer stays reachable through Renderer() while the engine
  // lives.
  Backends TakeBackends();
  // The size the engine's screen starts at, in its pixels.
  std::pair<int, int> ScreenSize() const;

  GlRenderer& Renderer();
  // Writes the frame rendered while Time::FrameCount() == `frame` to a PNG `file`; several
  // frames may be asked for (GlRenderer::CaptureFrame, whose CaptureDone() this reports).
  void CaptureFrame(int64_t frame, const std::filesystem::path& file);
  std::optional<bool> CaptureDone() const;
  const RenderStats& Stats() const;
  // The audio device is open (false: muted, or none could be opened).
  bool HasAudio() const;
  // Renderer description, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 (Core Profile)".
  std::string GraphicsInfo() const;
  // Asks the window system for a window of `width` x `height` screen points (a fullscreen
  // window keeps the screen's size). The engine's screen follows once the window reports its
  // new size, at a later input poll, exactly as after a player's resize.
  void ResizeWindow(int width, int height);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
