/*
 * Plays one tornado at a time: Play stores the callback and shows the object, Update moves it
 * through Follow, and the animation's end event closes the run and calls back. Follow uses the
 * animation's normalized time as the position on the path, so travel and animation stay in step
 * without a separate timer.
 */
#include "core/TornadoSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CameraManager.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/SceneObject.h"

namespace {

// Catmull-Rom through p1..p2 at t (0..1), p0 and p3 the neighbours.
host::Vec2 CatmullRom(const host::Vec2& p0, const host::Vec2& p1, const host::Vec2& p2,
                      const host::Vec2& p3, float t) {
  // At t = 0 the sum reduces to p1 and at t = 1 to p2, so neighbouring segments meet without a
  // gap.
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void TornadoSystem::OnCreate() {
  if (_animator != nullptr) _animator->BindEvent("OnEndAnimation", [this] { OnEndAnimation(); });
  if (TornadoObj != nullptr) TornadoObj->SetActive(false);
}

void TornadoSystem::Play(std::function<void()> onEnd) {
  if (isActive) {
    if (onEnd) onEnd();
    return;
  }
  host::Log::Info("Active");
  play_OnEnd = std::move(onEnd);
  isActive = true;
  Follow();  // it appears where its path starts
  if (TornadoObj != nullptr) TornadoObj->SetActive(true);
  for (host::ParticleSystem* particles : _particles) particles->Play();
  if (Sfx != nullptr) Sfx->Play();
}

void TornadoSystem::OnEndAnimation() {
  if (TornadoObj != nullptr) TornadoObj->SetActive(false);
  isActive = false;
  std::function<void()> onEnd = std::move(play_OnEnd);
  // The member is emptied and isActive cleared before the call, so the callback may start the next
  // run with Play without losing its new callback.
  play_OnEnd = nullptr;
  if (onEnd) onEnd();
}

void TornadoSystem::Deactive() {
  if (Sfx != nullptr) Sfx->Stop();
  if (TornadoObj != nullptr) TornadoObj->SetActive(false);
}

host::Vec3 TornadoSystem::PathPoint(float flow) const {
  host::Bounds area;
  if (const CameraManager* camera = CameraManager::Instance()) area = camera->AreaBound;
  host::Vec2 p(0.0f);
  if (Path.size() == 1) {
    p = Path.front();
  } else if (Path.size() > 1) {
    const float segments = static_cast<float>(Path.size() - 1);
    const float along = std::clamp(flow, 0.0f, 1.0f) * segments;
    // With four points and flow 0.5, along is 1.5: segment 1 at t 0.5. At flow 1, along is 3 and
    // the cap gives segment 2 at t 1, the last point.
    const size_t i = std::min(static_cast<size_t>(along), Path.size() - 2);
    const auto at = [this](size_t k, int step) {
      const auto j = static_cast<std::ptrdiff_t>(k) + step;
      return Path[static_cast<size_t>(
          std::clamp<std::ptrdiff_t>(j, 0, static_cast<std::ptrdiff_t>(Path.size()) - 1))];
    };
    p = CatmullRom(at(i, -1), at(i, 0), at(i, 1), at(i, 2), along - static_cast<float>(i));
  }
  const host::Vec3 size = area.Size();
  return host::Vec3(area.center.x + p.x * size.x, Height, area.center.z + p.y * size.z);
}

void TornadoSystem::Follow() {
  if (TornadoObj == nullptr) return;
  // When Play calls this the object is still hidden, so flow is 0 and no time left from an earlier
  // run is read.
  const float flow = isActive && _animator != nullptr && TornadoObj->ActiveSelf()
                         ? _animator->NormalizedTime()
                         : 0.0f;
  TornadoObj->GetTransform().SetPosition(PathPoint(flow));
}

void TornadoSystem::Update() {
  if (isActive) Follow();
}
