/*
 * Subscribes to the clicks of the button on the same object and unsubscribes on destruction;
 * without a button it stays idle.
 */
#include "screens/Haptic.h"

#include "host/Button.h"
#include "host/SceneObject.h"

void Haptic::Start() {
  host::Button* button = GetObject().GetComponent<host::Button>();
  if (button == nullptr) return;
  button->OnClick.Add(this, &Haptic::OnClick);
  button_ = button;
}

void Haptic::OnDestroy() {
  if (host::Button* button = button_.Get()) button->OnClick.Remove(this, &Haptic::OnClick);
}
