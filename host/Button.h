#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Event.h"
#include "host/Ref.h"

namespace host {

class RectTransform;

struct ButtonDef {
  bool interactable = true;
};

// Raises OnClick when the pointer goes down on it and comes up over it again. Its rectangle
// catches the pointer, as do the raycast-target graphics on it and below it (its image, its
// label when that is a target). A button that is not interactable still catches the pointer
// but never clicks; the renderer shows it greyed.
class Button : public Behaviour {
 public:
  explicit Button(const ButtonDef& def = {}) : interactable_(def.interactable) {}

  Event<> OnClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Held down on this button with the pointer still over it: the pressed look.
  bool IsPressed() const { return pressed_; }

  RectTransform& GetRectTransform() const;

  // Every attached button, in creation order (the hit test walks them).
  static const std::vector<Button*>& All();

  void OnDisable() override { pressed_ = false; }

 protected:
  void OnAttach() override;  // gives the object a rectangle when it has none
  void OnDetach() override;

 private:
  friend class UIState;
  bool interactable_;
  bool pressed_ = false;
  mutable Ref<RectTransform> rect_;  // the object's rectangle, looked up once
};

}  // namespace host
