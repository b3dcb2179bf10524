#pragma once

#include "core/PlayTutorials.h"
#include "host/Math.h"
#include "host/Ref.h"

class Item;
namespace host {
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace host

// The pair-mode lesson on the first level (and on any pair level until it has once been
// finished): a first page asks for an item in the hole; when one is there a second page asks
// for its twin, which a glow follows on the screen; the lesson ends when the pair is matched.
// The pages are banners that leave the board to the player; while the lesson runs the clock
// stands still.
class Tutorial : public PairTutorial {
 public:
  static constexpr const char* IS_DONE_KEY = "Tutorial1IsDone";

  host::SceneObject* FirstPage = nullptr;
  host::SceneObject* SecondPage = nullptr;
  host::SceneObject* ObjectGlowObj = nullptr;
  host::RectTransform* ObjectGlowRect = nullptr;
  host::Ref<Item> TargetItem;  // the item the glow follows, on the second page only
  host::Canvas* MyCanvas = nullptr;

  static bool IsDone();
  static void SetIsDone(bool done);

  void ShowFirstPage() override;
  void ShowSecondPage(Item* item) override;
  void Deactive() override;
  static host::Vec3 worldToUISpace(const host::Canvas* canvas, const host::Vec3& p);

  void Start() override;
  void LateUpdate() override;

 private:
  void ShowOnly(host::SceneObject* page);
};
