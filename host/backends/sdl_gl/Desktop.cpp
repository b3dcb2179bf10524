#include "host/backends/sdl_gl/Desktop.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Screen.h"
#include "host/backends/sdl_gl/GlRenderer.h"
#include "host/backends/sdl_gl/SdlAudioOut.h"
#include "host/backends/sdl_gl/SdlInput.h"
#include "host/backends/sdl_gl/SdlVibrator.h"
#include "host/backends/sdl_gl/TextRaster.h"

namespace host {
namespace {

std::filesystem::path FindFont(const std::filesystem::path& wanted) {
  if (const auto font = FindUiFont(wanted)) return *font;
  throw DesktopUnavailable(
      "no user-interface font: install fonts-dejavu-core (DejaVu Sans in "
      "/usr/share/fonts/truetype/dejavu/)");
}

// Keeps every shared library loaded so far (the graphics driver and what it pulled in) in
// memory until the process ends. Drivers keep some allocations for the life of the process;
// unloaded, a leak checker at exit sees those without names. Resident, they are named, and the
// sanitizer builds pass over them (LeakSuppressions below).
void KeepLoadedLibrariesResident() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace

struct Desktop::State {
  DesktopDef def;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> ownRenderer;  // until handed to the engine
  GlRenderer* renderer = nullptr;           // then owned by the engine
  std::unique_ptr<SdlAudioOut> sound;       // until handed to the engine
  bool audio = false;
  bool vsync = false;
  bool paused = false;
  std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();

  explicit State(const DesktopDef& d) : def(d) {}

  std::pair<int, int> WindowSize() const {
    int w = 1, h = 1;
    // Offscreen frames are drawn at the window's size in points, as asked for, whatever the
    // pixel density of the display it would be shown on.
    if (def.offscreen) {
      SDL_GetWindowSize(window, &w, &h);
    } else {
      SDL_GL_GetDrawableSize(window, &w, &h);
    }
    return {w, h};
  }

  void FollowWindowSize() const {
    if (!Engine::Exists()) return;
    const auto [w, h] = WindowSize();
    if (w != Screen::Width() || h != Screen::Height()) Screen::SetSize(w, h);
  }

  void Present(int width, int height) {
    if (def.offscreen) return;
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    if (w != width || h != height) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, width, height, 0, 0, std::min(w, width), std::min(h, height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window);
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
      // Nothing is shown, and a swap may not wait for the display: keep the loop from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } else if (!vsync) {
      // No display sync: keep to about 60 frames a second instead of spinning.
      const auto next = lastPresent + std::chrono::microseconds(16'667);
      std::this_thread::sleep_until(next);
    }
    lastPresent = std::chrono::steady_clock::now();
  }
};

Desktop::Desktop(const DesktopDef& def) : state_(std::make_unique<State>(def)) {
  State& s = *state_;
  const std::filesystem::path font = FindFont(def.fontFile);
  // A touch is read as a touch; the mouse events the system adds for it are skipped.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw DesktopUnavailable(std::string("cannot open the display: ") + SDL_GetError());
  }
  // Without a display SDL falls back to drivers that show nothing; that is fine offscreen only.
  const std::string driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (!def.offscreen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DesktopUnavailable(
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn offscreen, then copied
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  s.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              def.width, def.height, flags);
  if (s.window == nullptr) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DesktopUnavailable("cannot open a window: " + why);
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (s.context == nullptr || epoxy_gl_version() < 33) {
    const std::string why = s.context == nullptr ? SDL_GetError() : "the driver offers less";
    if (s.context != nullptr) SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DesktopUnavailable("no OpenGL 3.3 core context: " + why);
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  s.vsync = def.vsync && !def.offscreen && SDL_GL_SetSwapInterval(1) == 0;
  if (def.offscreen) SDL_GL_SetSwapInterval(0);

  // The backends. The renderer goes first: when it cannot be made (a shader the driver
  // refuses), the window closes again and no sound device has been opened.
  std::unique_ptr<GlRenderer> renderer;
  try {
    renderer = std::make_unique<GlRenderer>(font, [this](int w, int h) { state_->Present(w, h); });
  } catch (const Error& e) {
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw DesktopUnavailable(std::string("the graphics driver cannot run the renderer: ") +
                             e.what());
  }
  s.renderer = renderer.get();
  s.ownRenderer = std::move(renderer);
  if (def.audio) {
    std::string why;
    if (auto out = SdlAudioOut::Open(why)) {
      s.sound = std::move(out);
      s.audio = true;
    } else {
      Log::Warning("no sound: cannot open the audio device (" + why + ")");
    }
  }
}

Backends Desktop::TakeBackends() {
  State& s = *state_;
  Backends backends;
  backends.renderer = std::move(s.ownRenderer);
  backends.audio = std::move(s.sound);
  backends.vibrator = std::make_unique<SdlVibrator>();
  backends.pointer = std::make_unique<SdlInput>(
      s.window, SdlInput::WindowHandlers{
                    .closed = [] { Engine::Instance().RequestQuit(); },
                    .focus =
                        [this](bool focused) {
                          State& st = *state_;
                          if (st.def.offscreen || focused != st.paused) return;
                          st.paused = !focused;
                          Engine::Instance().SetApplicationPaused(st.paused);
                        },
                    .resized = [this] { state_->FollowWindowSize(); },
                });
  return backends;
}

std::pair<int, int> Desktop::ScreenSize() const {
  if (state_->def.offscreen) return {state_->def.width, state_->def.height};
  return state_->WindowSize();
}

Desktop::~Desktop() {
  State& s = *state_;
  KeepLoadedLibrariesResident();
  // A renderer never handed over frees its graphics objects while the context exists.
  s.ownRenderer.reset();
  s.sound.reset();
  SDL_GL_DeleteContext(s.context);
  SDL_DestroyWindow(s.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

GlRenderer& Desktop::Renderer() {
  return *state_->renderer;
}
void Desktop::CaptureFrame(int64_t frame, const std::filesystem::path& file) {
  state_->renderer->CaptureFrame(frame, file);
}
std::optional<bool> Desktop::CaptureDone() const {
  return state_->renderer->CaptureDone();
}
const RenderStats& Desktop::Stats() const {
  return state_->renderer->Stats();
}
bool Desktop::HasAudio() const {
  return state_->audio;
}

void Desktop::ResizeWindow(int width, int height) {
  SDL_SetWindowSize(state_->window, std::max(width, 1), std::max(height, 1));
}

std::string Desktop::GraphicsInfo() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer != nullptr ? renderer : "?") + ", OpenGL " +
         (version != nullptr ? version : "?");
}

}  // namespace host

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's suppressions for the libraries below the desktop backend (sanitizer
// builds only): the message-bus client SDL uses (screensaver, input methods) keeps a buffer
// for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
