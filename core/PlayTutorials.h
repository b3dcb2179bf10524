#pragma once

#include "host/Behaviour.h"

class Item;

// The lessons of the play screen as the session and the pair hole reach them. The lessons show
// pages and follow items on the screen, so they sit with the pages above the core; the play
// scene's builder hands the session the components. Each removes its object when its lesson is
// done or not needed, so a reference to it reads empty from then on.

// The pair-mode lesson: a first page that asks for an item in the hole, a second page and a
// glow on the other item of that pair; done when the pair is matched.
class PairTutorial : public host::Behaviour {
 public:
  // Play began, or the first item was taken back out of the hole.
  virtual void ShowFirstPage() = 0;
  // An item went into the empty hole: `sister` is the one to pick next (null: none to show).
  virtual void ShowSecondPage(Item* sister) = 0;
  // The pair is matched: the lesson is stored as done and removed.
  virtual void Deactive() = 0;
};

// The triple-mode hand that points at one item until the player's first tap.
class PointingHand : public host::Behaviour {
 public:
  // Shown over `target` every frame while there is one; null hides it.
  virtual void SetTarget(Item* target) = 0;
};
