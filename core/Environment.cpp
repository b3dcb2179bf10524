#include "core/Environment.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "core/CameraManager.h"
#include "core/GamePlay.h"
#include "core/Item.h"
#include "host/Collider.h"
#include "host/Rigidbody.h"
#include "host/SceneObject.h"

void Environment::Start() {
  if (CameraManager* camera = CameraManager::Instance()) {
    _subscription = camera->OnReCheckAspect().Add([this] {
      PlaceWalls();
      BringItemsInside();
    });
  }
  PlaceWalls();
  StartBanner();
}

void Environment::StartBanner() {
  using namespace Monetization::Ads;
  AdsManager* ads = AdsManager::Instance();
  // Without an ads manager (ads switched off) there is no banner to report either.
  if (ads == nullptr) return;
  ads->LoadBannerAds();
  ads->DisplayBannerAds();
  // Reported as shown whether or not a banner then fills.
  AdEventArgs args;
  args.Source = AdEventArgs::SOURCE_GAMESCREEN;
  args.State = AdEventArgs::STATE_SUCCESS;
  OnBannerAdEvent::Instance().Raise(args);
}

void Environment::OnDestroy() {
  if (CameraManager* camera = CameraManager::Instance())
    camera->OnReCheckAspect().Remove(_subscription);
}

void Environment::PlaceWalls() {
  const CameraManager* camera = CameraManager::Instance();
  if (camera == nullptr) return;
  const host::Vec3 c = camera->AreaBound.center;
  const host::Vec3 s = camera->AreaBound.Size();
  if (TopColTransform != nullptr) {
    host::Vec3 p = TopColTransform->Position();
    p.z = c.z + s.z / 2.0f;
    TopColTransform->SetPosition(p);
  }
  if (RightColTransform != nullptr) {
    host::Vec3 p = RightColTransform->Position();
    p.x = c.x + s.x / 2.0f;
    RightColTransform->SetPosition(p);
  }
  if (LeftColTransform != nullptr) {
    host::Vec3 p = LeftColTransform->Position();
    p.x = c.x - s.x / 2.0f;
    LeftColTransform->SetPosition(p);
  }
}

namespace {

// How far a box at `lo`..`hi` along one axis must move to lie within `min`..`max` (the middle
// of the range when it is the narrower one).
float IntoRange(float lo, float hi, float min, float max) {
  if (hi - lo >= max - min) return (min + max - lo - hi) / 2.0f;
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0.0f;
}

}  // namespace

void Environment::BringItemsInside() const {
  const CameraManager* camera = CameraManager::Instance();
  const GamePlay* session = GamePlay::Instance();
  if (camera == nullptr || session == nullptr) return;
  const host::Bounds& area = camera->AreaBound;
  for (const GamePlay::Match& match : session->Matches) {
    for (const host::Ref<Item>& ref : match.Items) {
      Item* item = ref.Get();
      if (item == nullptr || !item->IsGrableForSlots() || item->GetCollider() == nullptr) continue;
      const host::Bounds box = item->GetCollider()->Bounds();
      const float dx = IntoRange(box.Min().x, box.Max().x, area.Min().x, area.Max().x);
      const float dz = std::min(0.0f, area.Max().z - box.Max().z);  // no wall on the near side
      if (dx == 0.0f && dz == 0.0f) continue;
      // From its own height above where it lay, so it lands on whatever lies there.
      host::Transform& transform = item->GetTransform();
      transform.SetPosition(transform.Position() + host::Vec3(dx, box.Size().y, dz));
      if (host::Rigidbody* body = item->Body()) {
        body->SetVelocity(host::Vec3(0.0f));
        body->WakeUp();
      }
    }
  }
}
