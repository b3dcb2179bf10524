#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/Errors.h"

namespace host {

class Engine;
class GlRenderer;
struct RenderStats;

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

// The desktop front end of an engine: an SDL window with an OpenGL 3.3 core context, and the
// backends that live on it, installed into the engine for as long as this object lives: the
// GL renderer, the SDL pointer and key source (mouse and touch as one pointer, the window's
// y axis flipped to the engine's bottom-left origin), the SDL audio device output, and the
// screen size following the window (its drawable size; offscreen, its size in screen points).
// Window events reach the engine at its input poll: closing the window requests the quit, losing
// the focus pauses the application and getting it back resumes it. The engine's frame loop runs as
// ever; it is only fed other backends. Destroying this object hands the engine its headless
// backends back, then closes the window (so it must be destroyed before the engine).
class Desktop {
 public:
  // Throws DesktopUnavailable with the reason when there is no display or no suitable GL.
  Desktop(Engine& engine, const DesktopDef& def);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  GlRenderer& Renderer();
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
