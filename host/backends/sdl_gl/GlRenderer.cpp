/*
 * Produces one picture per Render call and keeps it in an offscreen buffer that can be shown, read
 * back or saved. The world is first flattened into the draw list, which each camera's scene pass
 * and then the canvas pass read. Drawing goes to the multisampled target; a blit averages it into
 * the resolve target, the one that captures, `present` and ReadFrame read. Both targets are made
 * on the first frame and remade when the screen size changes, so ReadFrame has a picture only
 * after a Render.
 */
#include "host/backends/sdl_gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <vector>

#include "host/Camera.h"
#include "host/CurvedWorld.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/Shader.h"
#include "host/Time.h"
#include "host/backends/sdl_gl/GlScene.h"
#include "host/backends/sdl_gl/GlUi.h"

namespace host {
namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Shown where no camera draws (a scene being loaded, a menu without 3D).
constexpr Vec4 NO_CAMERA_BACKGROUND{0.10f, 0.12f, 0.18f, 1.0f};

// Global shader values the renderer reads (the game's wind settings).
constexpr std::string_view WIND_DIRECTION = "WIND_SETTINGS_WorldDirectionAndSpeed";
constexpr std::string_view WIND_TURBULENCE = "WIND_SETTINGS_Turbulence";

}  // namespace

GlRenderer::GlRenderer(const std::filesystem::path& fontFile, std::function<void(int, int)> present)
    : scene_(std::make_unique<GlScene>()),
      ui_(std::make_unique<GlUi>(fontFile)),
      present_(std::move(present)) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Between one and four samples: a driver that offers 8 gives 4, one that offers 2 gives 2.
  samples_ = std::clamp(static_cast<int>(maxSamples), 1, 4);
  list_.meshes.reserve(512);
  list_.ui.reserve(256);
  list_.particles.reserve(512);
}

GlRenderer::~GlRenderer() {
  DeleteTargets();
}

// The multisampled framebuffer's name stands for all five objects: they are created and deleted
// together, so 0 means there is nothing to delete, and calling this twice does no harm.
void GlRenderer::DeleteTargets() {
  if (msaaFbo_ == 0) return;
  glDeleteFramebuffers(1, &msaaFbo_);
  glDeleteRenderbuffers(1, &msaaColor_);
  glDeleteRenderbuffers(1, &msaaDepth_);
  glDeleteFramebuffers(1, &resolveFbo_);
  glDeleteRenderbuffers(1, &resolveColor_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = 0;
}

// Returns at once while the size is unchanged, so calling it each frame costs nothing. After a
// rebuild the resolve framebuffer is left bound, which is why Render binds the multisampled one
// itself before it draws.
void GlRenderer::EnsureTargets(int width, int height) {
  if (msaaFbo_ != 0 && width == width_ && height == height_) return;
  DeleteTargets();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &msaaFbo_);
  glGenRenderbuffers(1, &msaaColor_);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  // Colour and depth need the same sample count, or the framebuffer would be incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("renderer: the multisampled frame target is incomplete");
  }
  glGenFramebuffers(1, &resolveFbo_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
}

void GlRenderer::CaptureFrame(int64_t frame, std::filesystem::path file) {
  captures_.push_back({frame, std::move(file)});
}

// Empty also when no capture has been rendered at all, so that "nothing asked for yet" is not
// mistaken for success. One failed write makes the answer false for good, since the flag is not
// reset.
std::optional<bool> GlRenderer::CaptureDone() const {
  if (!captures_.empty() || !captured_) return std::nullopt;
  return !captureFailed_;
}

void GlRenderer::WriteCaptures() {
  std::optional<RgbaImage> image;  // read back once, for every capture of this frame
  for (auto it = captures_.begin(); it != captures_.end();) {
    if (it->frame != Time::FrameCount()) {
      ++it;
      continue;
    }
    if (!image) image = ReadFrame();
    // Set even if the write below fails: it says that the frame was rendered, while captureFailed_
    // carries the outcome.
    captured_ = true;
    if (!WritePng(it->file, *image)) {
      captureFailed_ = true;
      Log::Error("renderer: cannot write the screenshot " + it->file.string());
    }
    // erase returns the following element, so the loop must not advance the iterator as well.
    it = captures_.erase(it);
  }
}

void GlRenderer::Render(World& world) {
  const auto start = std::chrono::steady_clock::now();
  const int width = Screen::Width();
  const int height = Screen::Height();
  EnsureTargets(width, height);

  GatherDraws(world, list_);
  stats_.gatherMs = MillisecondsSince(start);

  // Cameras in depth order; the first clears to its background.
  std::vector<Camera*>& cameras = cameras_;
  cameras.clear();
  for (Camera* c : Camera::All()) {
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  }
  // Stable, so cameras of equal depth keep the order Camera::All() gives them and do not swap
  // places between frames.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Vec4 clear = cameras.empty()
                         ? NO_CAMERA_BACKGROUND
                         : Vec4(cameras.front()->Background().r, cameras.front()->Background().g,
                                cameras.front()->Background().b, 1.0f);
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_->DrawBackground(clear);

  std::optional<CurvedWorldDef> bend;
  if (const CurvedWorld* curved = CurvedWorld::Current();
      curved != nullptr && curved->GetObject().ActiveInHierarchy()) {
    bend = curved->Settings();
  }
  // The wind the scenery sways in, from the global shader values the game publishes.
  Vec4 wind(0.0f);
  if (Engine::Exists()) {
    const ShaderGlobals& globals = Engine::Instance().GetShaderGlobals();
    if (auto it = globals.vectors.find(WIND_DIRECTION); it != globals.vectors.end()) {
      // Direction times speed, leaving w free for the turbulence: a direction of (1, 0, 0) with 3
      // in w becomes (3, 0, 0, 0).
      wind = Vec4(Vec3(it->second) * it->second.w, 0.0f);
    }
    if (auto it = globals.floats.find(WIND_TURBULENCE); it != globals.floats.end())
      wind.w = it->second;
  }
  size_t drawCalls = 0;
  double prepareMs = 0.0;
  for (const Camera* camera : cameras) {
    SceneView view;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.position = camera->GetTransform().Position();
    view.rotation = camera->GetTransform().Rotation();
    view.fieldOfView = camera->FieldOfView();
    view.aspect = camera->Aspect();
    view.nearPlane = camera->NearClipPlane();
    view.farPlane = camera->FarClipPlane();
    view.cullingMask = camera->CullingMask();
    view.width = width;
    view.height = height;
    view.bend = bend;
    view.wind = wind;
    view.time = static_cast<float>(Time::TimeExact());
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glViewport(0, 0, width, height);
    // Depth is cleared for each camera but colour is not, so a later camera draws over the earlier
    // ones' picture without being hidden by their depths. The clear obeys the depth mask and the
    // scissor, which GlScene::Draw therefore leaves on and off respectively.
    glClear(GL_DEPTH_BUFFER_BIT);
    scene_->Draw(list_, view, msaaFbo_);
    drawCalls += scene_->DrawCallsLastFrame();
    prepareMs += scene_->PrepareMsLastFrame();
  }

  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, width, height);
  // Drawn before the canvases, so the user interface is not darkened at its corners.
  if (!cameras.empty()) scene_->DrawVignette();
  ui_->Draw(list_, width, height);

  // Counted from the start of the frame, so it includes gatherMs. It is time spent on the
  // processor; the graphics card may still be working on the queued calls.
  stats_.submitMs = MillisecondsSince(start);
  stats_.meshDraws = list_.meshes.size();
  stats_.drawCalls = drawCalls;
  stats_.prepareMs = prepareMs;
  stats_.uiDraws = list_.ui.size();
  stats_.particles = list_.particles.size();
  stats_.cachedMeshes = scene_->CachedMeshes();

  // Resolve the samples, then show and keep the picture.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A blit from a multisampled to a single-sampled buffer averages the samples; both rectangles
  // must have the same size for that.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  // Captures come before `present`, while the finished frame is still bound for reading and
  // unaffected by whatever the callback does.
  if (!captures_.empty()) WriteCaptures();
  if (present_) present_(width, height);
  // After the last use of this frame's batches, because they point into the mesh cache that this
  // call may shrink.
  scene_->ReleaseUnused();
  if constexpr (BuildInfo::IsDebug()) {
    // Development builds say once when the graphics library refused a call this frame.
    const GLenum error = glGetError();
    // The flag lasts as long as the renderer, so an error that returns each frame fills the log
    // with one line only.
    if (error != GL_NO_ERROR && !reportedError_) {
      reportedError_ = true;
      Log::Error("renderer: OpenGL error 0x" + fmt::format("{:04x}", static_cast<unsigned>(error)));
    }
  }
}

// Reads the resolve target, which waits until the graphics card has finished the frame.
RgbaImage GlRenderer::ReadFrame() const {
  RgbaImage image{width_, height_, {}};
  image.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The graphics library's rows go bottom up; pictures go top down.
  const size_t stride = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    // With a height of 3, picture row 0 is taken from buffer row 2, row 1 from row 1 and row 2
    // from row 0.
    std::copy_n(rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride,
                image.pixels.data() + static_cast<size_t>(y) * stride);
  }
  // Blending also changes the target's alpha: drawing alpha 0.5 over 1 leaves 0.5 * 0.5 + 0.5 * 1
  // = 0.75, which would make the saved picture partly see-through.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // an opaque picture
  return image;
}

}  // namespace host
