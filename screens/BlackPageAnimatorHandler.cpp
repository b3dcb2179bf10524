/*
 * Passes the end events of the animator on the same object to BlackParent, which then runs the
 * callbacks waiting for that end.
 */
#include "screens/BlackPageAnimatorHandler.h"

#include "host/Animator.h"
#include "host/SceneObject.h"
#include "screens/BlackPage.h"

void BlackPageAnimatorHandler::OnCreate() {
  auto* animator = GetObject().GetComponent<host::Animator>();
  if (animator == nullptr) return;
  // BlackParent is read when an event fires, not here, so it may be assigned after OnCreate.
  animator->BindEvent("OnShowAnimationEnd", [this] { OnShowAnimationEnd(); });
  animator->BindEvent("OnHideAnimationEnd", [this] { OnHideAnimationEnd(); });
}

void BlackPageAnimatorHandler::OnShowAnimationEnd() {
  if (BlackParent != nullptr) BlackParent->OnAnimationShowEnd();
}

void BlackPageAnimatorHandler::OnHideAnimationEnd() {
  if (BlackParent != nullptr) BlackParent->OnAnimationHideEnd();
}
