/*
 * Switches a plant between hidden, blooming and harvested by toggling its objects, its tint and
 * one animator flag.
 */
#include "menu/MenuCurvePlant.h"

#include "host/Animator.h"
#include "host/MeshRenderer.h"
#include "host/SceneObject.h"

void MenuCurvePlant::Show(bool quick, bool full) {
  if (_bud != nullptr) _bud->SetActive(false);
  if (_flower != nullptr) _flower->SetActive(true);
  GetObject().SetActive(true);
  if (_mesh != nullptr) _mesh->SetColor(full ? host::Color::White() : GreyColor);
  // Only a full plant shown without `quick` plays the bloom; a grey one appears bloomed at once
  // even when `quick` is false.
  if (_animator != nullptr) _animator->SetBool(full && !quick ? "Show" : "Active", true);
}

void MenuCurvePlant::Harvest() {
  if (_mesh != nullptr) _mesh->SetColor(GreyColor);
}

void MenuCurvePlant::Deactive() {
  GetObject().SetActive(false);
}

host::Vec3 MenuCurvePlant::GetPos() const {
  return GetTransform().Position();
}

float MenuCurvePlant::GetZ() const {
  return GetTransform().Position().z;
}
