#pragma once

#include "host/Behaviour.h"

class BlackPage;

// Sits on the curtain's animated object and relays the ends of its show and hide animations to
// the curtain: binds the animator events "OnShowAnimationEnd" and "OnHideAnimationEnd" of the
// animator on its object when created.
class BlackPageAnimatorHandler : public host::Behaviour {
 public:
  BlackPage* BlackParent = nullptr;

  void OnShowAnimationEnd();
  void OnHideAnimationEnd();

  void OnCreate() override;
};
