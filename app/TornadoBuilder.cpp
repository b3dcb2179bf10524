#include "app/TornadoBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/BoardBuilders.h"
#include "core/TornadoRepulsive.h"
#include "core/TornadoSystem.h"
#include "host/Animator.h"
#include "host/AnimatorController.h"
#include "host/Audio.h"
#include "host/AudioSource.h"
#include "host/DataReader.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"

namespace plumvale {
namespace {

constexpr float PI = 3.14159265f;
constexpr const char* CONTROLLER = "Tornado";
constexpr const char* SOUND = "Tornado";
constexpr int RINGS = 14;

// The funnel: rings stacked from a narrow foot to a wide top, each thicker than the one below
// and set off its axis a little further round, so the stack twists and its spin shows; light
// and dark bands alternate like the streaks of a whirlwind.
host::Mesh FunnelMesh(const TornadoValues& v) {
  std::vector<host::MeshPart> parts;
  for (int k = 0; k < RINGS; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(RINGS - 1);
    const float radius = v.funnelRadius * (0.2f + 0.8f * std::pow(t, 1.4f));
    const float tube = 0.08f + 0.22f * t * v.funnelRadius / 2.4f;
    const float lean = 0.35f * v.funnelRadius * t;  // off the axis: from above the rings spiral
    const float turn = 0.9f * static_cast<float>(k);
    const host::Vec3 at(lean * std::cos(turn), t * v.funnelHeight, lean * std::sin(turn));
    const float shade = k % 2 == 0 ? 1.0f : 0.82f;
    parts.push_back(host::MeshPart{
        .mesh = host::MeshBuilder::Torus(radius, tube, 20, 8),
        .transform = host::MeshBuilder::Place(
            at, host::EulerDegrees(6.0f * std::sin(turn), 0.0f, 6.0f * std::cos(turn))),
        .color = host::Color{shade, shade, shade, 1.0f}});
  }
  // The dark core the rings wind around.
  parts.push_back(host::MeshPart{
      .mesh = host::MeshBuilder::Cone(v.funnelRadius * 0.45f, v.funnelHeight, 16),
      .transform = host::MeshBuilder::Place(host::Vec3(0.0f, v.funnelHeight / 2.0f, 0.0f),
                                            host::EulerDegrees(180.0f, 0.0f, 0.0f)),
      .color = host::Color{0.62f, 0.64f, 0.7f, 1.0f}});
  return host::MeshBuilder::Merge(parts);
}

// The authored controller, played at the speed that makes one run last `length` seconds.
host::AnimatorControllerPtr Paced(float length) {
  auto controller =
      std::make_shared<host::AnimatorController>(*host::AnimatorControllers::Get(CONTROLLER));
  for (host::AnimatorState& state : controller->states) state.speed = state.length / length;
  return controller;
}

host::Vec2 ReadPoint(const host::DataReader& point) {
  const std::vector<host::DataReader> e = point.Elements(2, 2);
  return host::Vec2(e[0].AsFloatIn(-0.5f, 0.5f), e[1].AsFloatIn(-0.5f, 0.5f));
}

}  // namespace

TornadoValues TornadoValues::FromData(const host::DataReader& data) {
  TornadoValues v;
  v.length = data.FloatIn("Length", 0.5f, 60.0f, v.length);
  if (data.Has("Path")) {
    v.path.clear();
    for (const host::DataReader& point : data.Array("Path", 1, MAX_PATH_POINTS))
      v.path.push_back(ReadPoint(point));
  }
  v.height = data.FloatIn("Height", -SCENE_MAX_COORDINATE, SCENE_MAX_COORDINATE, v.height);
  v.force = data.FloatIn("Force", 0.0f, 1.0e7f, v.force);
  v.distanceToGoAway =
      data.FloatIn("DistanceToGoAway", 0.0f, SCENE_MAX_COORDINATE, v.distanceToGoAway);
  v.volume = data.Vector3In("Volume", SCENE_MIN_LENGTH, SCENE_MAX_COORDINATE, v.volume);
  v.funnelHeight = data.FloatIn("FunnelHeight", SCENE_MIN_LENGTH, 100.0f, v.funnelHeight);
  v.funnelRadius = data.FloatIn("FunnelRadius", SCENE_MIN_LENGTH, 100.0f, v.funnelRadius);
  v.lean = data.FloatIn("Lean", 0.0f, 80.0f, v.lean);
  v.color = data.Color("Color", v.color);
  v.dustColor = data.Color("DustColor", v.dustColor);
  return v;
}

TornadoSystem& BuildTornado(const TornadoValues& v) {
  host::SceneObject& root = host::CreateObject("TornadoSystem");
  host::SceneObject& tornado = host::CreateObject("Tornado", &root.GetTransform());
  // The funnel leans its top toward the camera, which looks down on the board almost straight,
  // so its side shows; the animation spins it about its own leaning axis.
  host::SceneObject& funnel = host::CreateObject("Funnel", &tornado.GetTransform());
  funnel.GetTransform().SetLocalRotation(host::EulerDegrees(-v.lean, 0.0f, 0.0f));
  host::Animator& animator = funnel.AddComponent<host::Animator>(Paced(v.length));
  funnel.AddComponent<host::MeshRenderer>(host::MeshRendererDef{
      .mesh = host::MeshBuilder::Share(FunnelMesh(v), "TornadoFunnel"), .color = v.color});

  // Dust: rings of puffs round the funnel at three heights, spun with it, and a cloud at its foot.
  std::vector<host::ParticleSystem*> particles;
  const auto dust = [&](const std::string& name, const host::Vec3& at, float size, int burst,
                        float rate) {
    host::SceneObject& puff = host::CreateObject(name, &funnel.GetTransform());
    puff.GetTransform().SetLocalPosition(at);
    particles.push_back(
        &puff.AddComponent<host::ParticleSystem>(host::ParticleSystemDef{.duration = v.length,
                                                                         .lifetime = 0.6f,
                                                                         .loop = false,
                                                                         .burst = burst,
                                                                         .rate = rate,
                                                                         .speed = 1.2f,
                                                                         .size = size,
                                                                         .color = v.dustColor,
                                                                         .gravity = -0.1f}));
  };
  dust("FootDust", host::Vec3(0.0f, 0.2f, 0.0f), 0.7f, 12, 30.0f);
  constexpr int AROUND = 6;
  for (int level = 0; level < 3; ++level) {
    const float t = 0.2f + 0.3f * static_cast<float>(level);
    const float radius = v.funnelRadius * (0.3f + 0.8f * t);
    for (int i = 0; i < AROUND; ++i) {
      const float a = 2.0f * PI * (static_cast<float>(i) + 0.5f * static_cast<float>(level)) /
                      static_cast<float>(AROUND);
      dust("Dust" + std::to_string(level) + "-" + std::to_string(i),
           host::Vec3(radius * std::cos(a), t * v.funnelHeight, radius * std::sin(a)),
           0.35f + 0.15f * static_cast<float>(level), 2, 10.0f);
    }
  }

  // The force field over the foot.
  tornado.AddComponent<host::TriggerVolume>(host::TriggerVolumeDef{
      .size = v.volume, .center = host::Vec3(0.0f, v.volume.y / 2.0f, 0.0f)});
  tornado.AddConfigured<TornadoRepulsive>([&](TornadoRepulsive& field) {
    field._myTransform = &tornado.GetTransform();
    field._force = v.force;
    field._distanceToGoAway = v.distanceToGoAway;
  });

  host::Audio& audio = host::Audio::Get();
  host::AudioClipPtr clip = audio.FindClip(SOUND);
  if (clip == nullptr) clip = audio.AddClip(host::AudioClip{.name = SOUND, .lengthSeconds = 4.0f});
  // On the whirlwind's object, so hiding it at the end of a run silences it.
  host::AudioSource& sfx = tornado.AddComponent<host::AudioSource>(
      host::AudioSourceDef{.clip = clip, .volume = 0.8f, .loop = true, .group = "Sfx"});

  return root.AddConfigured<TornadoSystem>([&](TornadoSystem& system) {
    system.TornadoObj = &tornado;
    system._animator = &animator;
    system._particles = particles;
    system.Sfx = &sfx;
    system.Path = v.path;
    system.Height = v.height;
  });
}

}  // namespace plumvale
