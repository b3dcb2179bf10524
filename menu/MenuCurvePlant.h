#pragma once

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Math.h"

namespace host {
class Animator;
class MeshRenderer;
class SceneObject;
}  // namespace host

// One plant of the plant field: a bud until its chunk grows, then a flower, in full colour
// while its yield waits and grey once harvested. Its animator's "Show" plays the bloom,
// "Active" shows it bloomed at once.
class MenuCurvePlant : public host::Behaviour {
 public:
  host::SceneObject* _flower = nullptr;
  host::SceneObject* _bud = nullptr;
  host::MeshRenderer* _mesh = nullptr;  // the flower's, coloured through "_BaseColor"
  host::Animator* _animator = nullptr;  // bools "Show" and "Active"
  host::Color GreyColor{0.62f, 0.62f, 0.6f, 1.0f};

  // Blooms the plant: with `quick` at once, else with its animation; `full` in colour, else
  // already harvested (grey).
  void Show(bool quick, bool full);
  // Greys the plant: its yield has been taken.
  void Harvest();
  // Hides the plant: its chunk has not grown.
  void Deactive();
  host::Vec3 GetPos() const;
  float GetZ() const;
};
