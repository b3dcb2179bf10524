/*
 * Stateless helpers for the lessons: completion flags kept in the preference store, the test
 * whether a lesson should run, and the projection that keeps a picture over a world item.
 */
#include "screens/pages/TutorialSupport.h"

#include "core/Core.h"
#include "core/Item.h"
#include "core/MainManager.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/PrefStore.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/UI.h"

namespace tutorial {

bool IsDone(const char* key) {
  // A key that was never stored reads as 0, so a new player's lessons count as not done.
  return host::Prefs::GetInt(key, 0) == 1;
}

void SetIsDone(const char* key, bool done) {
  host::Prefs::SetInt(key, done ? 1 : 0);
}

bool RunStarted() {
  return Core::Instance() != nullptr;
}

bool Needed(const char* key, GameMode mode) {
  const MainManager* manager = MainManager::Instance();
  const bool firstLevel = manager != nullptr && manager->CurrentLevelIndex == 0;
  // Level index 0 repeats the lesson even when it is stored as done; index 3 runs it only while it
  // is not. Without a manager the stored flag alone decides, once the mode matches.
  return MainManager::CurrentGameMode() == mode && (firstLevel || !IsDone(key));
}

host::Vec3 worldToUISpace(const host::Canvas* canvas, const host::Vec3& p) {
  return host::UI::WorldToCanvasPosition(
      host::Camera::Main(), canvas != nullptr ? &canvas->GetRectTransform() : nullptr, p);
}

void PlaceOver(host::RectTransform& picture, const host::Canvas* canvas, const Item& item) {
  const host::Vec3 at = worldToUISpace(canvas, item.GetPos());
  host::Transform& transform = picture.GetTransform();
  if (transform.Position() != at) transform.SetPosition(at);  // a still item moves nothing
}

}  // namespace tutorial
