#pragma once

#include "core/PlayTutorials.h"
#include "host/Math.h"
#include "host/Ref.h"

class Item;
namespace host {
class Canvas;
class RectTransform;
}  // namespace host

// The pointing hand of the first triple-mode level: from the start of play it sits on one item
// (the session chooses it on a level the catalogue marks as a tutorial) and follows it on the
// screen; the player's first tap takes it away for good. Elsewhere it removes itself.
class TutorialMode2_Hand : public PointingHand {
 public:
  host::RectTransform* Hand = nullptr;
  host::Ref<Item> TargetItem;
  host::Canvas* MyCanvas = nullptr;

  static bool IsDone();
  static void SetIsDone(bool done);

  void SetTarget(Item* target) override;
  // Stores the triple-mode lesson as done and removes the hand.
  void Deactive();
  static host::Vec3 worldToUISpace(const host::Canvas* canvas, const host::Vec3& p);

  void Start() override;
  void LateUpdate() override;

 private:
  void ShowHand(bool shown);
};
