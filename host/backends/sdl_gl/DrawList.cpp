/*
 * Flattens the object tree into lists of meshes, particle sprites and interface quads for one
 * frame. GatherDraws clears the list, walks the 3D objects from the parentless ones down, then
 * walks each enabled root canvas. Both walks hand the drawn matrix and the accumulated alpha from
 * parent to child, so an animator's pose or fade reaches everything below it. Entries point into
 * live components instead of copying them, so a list is valid only while those components exist.
 */
#include "host/backends/sdl_gl/DrawList.h"

#include <cmath>
#include <string_view>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "host/Animator.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/MeshRenderer.h"
#include "host/Outline.h"
#include "host/ParticleSystem.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/UI.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"

namespace host {
namespace {

constexpr float PRESSED_SCALE = 0.94f;  // a held button shrinks a little...
constexpr float PRESSED_SHADE = 0.82f;  // ...and darkens
// Counts live particles of one system in one gather; the burst uses it up first, then the stream
// from its oldest particle on.
constexpr int MAX_PARTICLES_PER_EFFECT = 400;
constexpr std::string_view WIND_SWAY = "_WindSway";

// The components of one object the renderer reads. Exact types are compared (typeid), which
// costs a pointer comparison where a dynamic_cast walks the class graph; the engine's drawing
// components are not derived from.
struct Parts {
  const Animator* animator = nullptr;
  const Outline* outline = nullptr;
  const Canvas* canvas = nullptr;
  const Button* button = nullptr;
  bool hasDrawables = false;  // mesh renderers, particles, images or texts follow in the list
};

// Looks through the components once, so the walks can skip their drawing loop for objects with
// nothing to draw. A disabled animator or outline is left out, but a disabled canvas is still
// reported: Walk3D has to stop at it too.
Parts Classify(const SceneObject& object) {
  Parts parts;
  for (const auto& owned : object.Components()) {
    const Component* c = owned.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(MeshRenderer) || type == typeid(ParticleSystem) || type == typeid(UIImage) ||
        type == typeid(UIText)) {
      parts.hasDrawables = true;
    } else if (type == typeid(Animator)) {
      const auto* a = static_cast<const Animator*>(c);
      if (a->Enabled() && !a->IsDestroying()) parts.animator = a;
    } else if (type == typeid(Outline)) {
      const auto* o = static_cast<const Outline*>(c);
      if (o->Enabled() && o->Width() > 0.0f && !o->IsDestroying()) parts.outline = o;
    } else if (type == typeid(Canvas)) {
      parts.canvas = static_cast<const Canvas*>(c);
    } else if (type == typeid(Button)) {
      parts.button = static_cast<const Button*>(c);
    }
  }
  return parts;
}

// The object's local matrix as drawn: its transform, then the animator's pose.
Mat4 LocalMatrix(const Transform& t, const Animator* animator, float& alpha) {
  Vec3 position = t.LocalPosition();
  Quat rotation = t.LocalRotation();
  Vec3 scale = t.LocalScale();
  if (animator != nullptr) {
    const AnimatorPose pose = animator->CurrentPose();
    position += pose.offset;
    // On the right, the pose turns about the object's own axes; the offset above is added in the
    // parent's space.
    rotation = rotation * pose.Rotation();
    scale *= pose.scale;
    alpha *= pose.alpha;
  }
  const glm::mat3 r = glm::mat3_cast(rotation);
  // Scaling the rotation's columns and setting the last one gives translation * rotation * scale
  // without multiplying three matrices.
  Mat4 m(1.0f);
  m[0] = Vec4(r[0] * scale.x, 0.0f);
  m[1] = Vec4(r[1] * scale.y, 0.0f);
  m[2] = Vec4(r[2] * scale.z, 0.0f);
  m[3] = Vec4(position, 1.0f);
  return m;
}

// Mixes 32 bits into a well-spread 32-bit value (for per-particle random numbers).
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Unit(uint32_t h) {
  // Uses 24 bits because a float holds them exactly; the result runs from 0 to 1, both included.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

void Walk3D(const SceneObject& object, const Mat4& parent, float alpha, const Outline* outline,
            DrawList& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  const Parts parts = Classify(object);
  if (parts.canvas != nullptr) return;  // a user-interface tree: drawn by the canvas pass
  // The nearest outline at or above an object wins, and children inherit it.
  if (parts.outline != nullptr) outline = parts.outline;
  const Mat4 drawn = parent * LocalMatrix(object.GetTransform(), parts.animator, alpha);
  if (parts.hasDrawables) {
    for (const auto& owned : object.Components()) {
      const Component* c = owned.get();
      const std::type_info& type = typeid(*c);
      if (c->IsDestroying()) continue;
      if (type == typeid(MeshRenderer)) {
        const auto* r = static_cast<const MeshRenderer*>(c);
        if (!r->Visible() || r->GetMesh() == nullptr) continue;
        const Color base = r->GetColor();
        MeshDraw& d = out.meshes.emplace_back();
        d.mesh = &r->GetMesh();
        d.model = drawn;
        d.color = Vec4(base.r, base.g, base.b, base.a * alpha);
        d.layer = object.Layer();
        // The sway strength travels in the red channel of this colour property.
        if (r->HasColor(WIND_SWAY)) d.windSway = r->GetColor(WIND_SWAY).r;
        if (outline != nullptr) {
          const Color oc = outline->GetColor();
          d.outlineColor = Vec4(oc.r, oc.g, oc.b, oc.a * alpha);
          d.outlineWidth = outline->Width();
        }
      } else if (type == typeid(ParticleSystem)) {
        const auto* p = static_cast<const ParticleSystem*>(c);
        if (p->IsAlive()) GatherParticles(*p, Vec3(drawn[3]), alpha, out.particles);
      }
    }
  }
  for (const SceneObject* child : object.ChildObjects()) Walk3D(*child, drawn, alpha, outline, out);
}

void WalkUi(const SceneObject& object, const Mat4& parent, float alpha, float shade, bool greyed,
            bool isRoot, DrawList& out) {
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  const Parts parts = Classify(object);
  // A disabled nested canvas hides its subtree. The root is exempt because GatherDraws has already
  // checked it.
  if (!isRoot && parts.canvas != nullptr && !parts.canvas->Enabled()) return;
  Mat4 drawn = parent * LocalMatrix(object.GetTransform(), parts.animator, alpha);
  const auto* rect = object.GetComponent<RectTransform>();
  if (parts.button != nullptr && parts.button->Enabled()) {
    if (!parts.button->Interactable()) {
      // Stays set for everything below, so a button's label greys along with it.
      greyed = true;
    } else if (parts.button->IsPressed()) {
      shade *= PRESSED_SHADE;
      const Vec2 c = rect != nullptr ? rect->LocalRect().Center() : Vec2(0.0f);
      // Scales about the rectangle's centre instead of its pivot. With the centre at x = 50, an
      // edge at x = 0 moves to 50 - 50 * 0.94 = 3 and one at x = 100 moves to 97.
      drawn = drawn * glm::translate(Mat4(1.0f), Vec3(c, 0.0f)) *
              glm::scale(Mat4(1.0f), Vec3(PRESSED_SCALE, PRESSED_SCALE, 1.0f)) *
              glm::translate(Mat4(1.0f), Vec3(-c, 0.0f));
    }
  }
  if (parts.hasDrawables && rect != nullptr) {
    const Rect local = rect->LocalRect();
    const Vec4 corners[4] = {
        drawn * Vec4(local.x, local.y, 0.0f, 1.0f),
        drawn * Vec4(local.x, local.y + local.height, 0.0f, 1.0f),
        drawn * Vec4(local.x + local.width, local.y + local.height, 0.0f, 1.0f),
        drawn * Vec4(local.x + local.width, local.y, 0.0f, 1.0f)};
    // The length of the y column is how far one local unit reaches once every parent scale is
    // applied.
    const float pixelsPerUnit = glm::length(Vec3(drawn[1]));
    for (const auto& owned : object.Components()) {
      const Component* c = owned.get();
      const std::type_info& type = typeid(*c);
      if (c->IsDestroying()) continue;
      const bool isImage = type == typeid(UIImage);
      if (!isImage && type != typeid(UIText)) continue;
      const auto* g = static_cast<const Graphic*>(c);
      if (!g->Enabled()) continue;
      const Color color = g->GetColor();
      if (color.a * alpha <= 0.0f) continue;
      UiDraw& d = out.ui.emplace_back();
      d.kind = isImage ? UiDraw::Kind::Image : UiDraw::Kind::Text;
      for (int i = 0; i < 4; ++i) d.corners[static_cast<size_t>(i)] = Vec2(corners[i]);
      d.localSize = local.Size();
      d.pixelsPerUnit = pixelsPerUnit;
      d.color = Vec4(color.r * shade, color.g * shade, color.b * shade, color.a * alpha);
      d.greyed = greyed;
      if (isImage) {
        d.image = static_cast<const UIImage*>(c);
      } else {
        d.text = static_cast<const UIText*>(c);
      }
    }
  }
  // Children are appended after their parent's own graphics, so list order runs from back to front
  // within a branch.
  for (const SceneObject* child : object.ChildObjects()) {
    WalkUi(*child, drawn, alpha, shade, greyed, false, out);
  }
}

}  // namespace

// Keeps no particle state: each sprite is computed from the play time, the system's seed and its
// own index. An index therefore gives the same particle in every frame, and gathering twice
// changes nothing.
void GatherParticles(const ParticleSystem& system, const Vec3& origin, float alpha,
                     std::vector<ParticleSprite>& out) {
  const ParticleSystemDef& s = system.Settings();
  const float now = system.PlayTime();
  if (s.lifetime <= 0.0f) return;
  // Emission times: the burst at 0, then `rate` per second while emitting.
  const float emitEnd = s.loop ? now : std::min(now, s.duration);
  const int burst = std::max(0, s.burst);
  // With rate 10, duration 2 and no loop, at time 3 emission ended at 2, so 20 particles were
  // streamed.
  const int streamed = s.rate > 0.0f ? static_cast<int>(std::floor(emitEnd * s.rate)) : 0;
  // Streamed particles older than their lifetime are gone: start at the first one alive.
  int first = 0;
  // Continuing with lifetime 1.5, (3 - 1.5) * 10 = 15 is the first index. Number 15 is just
  // expiring and emit drops it; 16 to 19 are drawn.
  if (s.rate > 0.0f) first = std::max(0, static_cast<int>(std::floor((now - s.lifetime) * s.rate)));
  // The handle tells systems apart, so two effects started together do not show identical puffs.
  const uint32_t seed = Hash(system.Handle().index * 2654435761U + system.Handle().generation);
  const float tau = s.lifetime * 0.35f;  // the puff slows as it spreads
  int emitted = 0;
  auto emit = [&](int index, float bornAt) {
    const float age = now - bornAt;
    if (age < 0.0f || age >= s.lifetime || emitted >= MAX_PARTICLES_PER_EFFECT) return;
    ++emitted;
    const uint32_t h = Hash(seed ^ static_cast<uint32_t>(index) * 0x9E3779B9U);
    // A direction over the sphere, leaning upward so puffs rise from the board.
    const float z = Unit(h) * 2.0f - 1.0f;
    const float phi = Unit(Hash(h + 1)) * 2.0f * PI;
    // Rounding could push the difference slightly below zero, which would make the root NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 dir(r * std::cos(phi), z, r * std::sin(phi));
    // A unit vector plus 0.6 upward keeps a length of at least 0.4, so normalizing never divides
    // by zero.
    dir = glm::normalize(dir + Vec3(0.0f, 0.6f, 0.0f));
    const float speed = s.speed * (0.55f + 0.45f * Unit(Hash(h + 2)));
    // Speed decays exponentially, so the distance levels off at speed * tau. At the end of its
    // life a particle has covered about 94% of that.
    const float travelled = speed * tau * (1.0f - std::exp(-age / tau));
    const float t = age / s.lifetime;
    ParticleSprite& p = out.emplace_back();
    p.position = origin + dir * travelled + Vec3(0.0f, -0.5f * 9.81f * s.gravity * age * age, 0.0f);
    // A random factor of 0.7 to 1.3, times growth from 0.55 at birth towards 1.45 at the end.
    p.size = s.size * (0.7f + 0.6f * Unit(Hash(h + 3))) * (0.55f + 0.9f * std::sqrt(t));
    // Full strength is reached after a tenth of the lifetime, while the squared fade-out is
    // already down to a quarter at half.
    const float fadeIn = std::min(1.0f, t * 10.0f);
    const float fadeOut = (1.0f - t) * (1.0f - t);
    p.color = Vec4(s.color.r, s.color.g, s.color.b, s.color.a * alpha * fadeIn * fadeOut);
  };
  for (int i = 0; i < burst; ++i) emit(i, 0.0f);
  // Streamed indices continue after the burst's, so no two particles share a hash input.
  for (int i = first; i < streamed; ++i) emit(burst + i, static_cast<float>(i) / s.rate);
}

void GatherDraws(const World& world, DrawList& out) {
  out.Clear();
  for (const auto& object : world.Objects()) {
    if (object && object->ParentObject() == nullptr)
      Walk3D(*object, Mat4(1.0f), 1.0f, nullptr, out);
  }
  UI::ForceLayout();  // the game may have moved rectangles since the frame's UI pass
  for (const Canvas* canvas : Canvas::InDrawOrder()) {
    // Nested canvases are reached through their root's walk; starting from them as well would draw
    // them twice.
    if (!canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) continue;
    const SceneObject& object = canvas->GetObject();
    const SceneObject* parent = object.ParentObject();
    // A canvas may hang below an ordinary object, and WalkUi applies only local matrices, so the
    // walk starts from that parent's world matrix.
    const Mat4 above = parent != nullptr ? parent->GetTransform().LocalToWorld() : Mat4(1.0f);
    WalkUi(object, above, 1.0f, 1.0f, false, true, out);
  }
}

}  // namespace host
