#include "screens/BlackPage.h"

#include <utility>

#include "host/Animator.h"
#include "host/SceneObject.h"

namespace {

// Runs every callback of `waiting` once; those added while they run wait for the next call.
void RunAll(std::vector<std::function<void()>>& waiting) {
  std::vector<std::function<void()>> due = std::exchange(waiting, {});
  for (std::function<void()>& callback : due) callback();
}

}  // namespace

void BlackPage::Show(std::function<void()> end, bool quick) {
  ++LoadCount;
  if (m_Animator == nullptr || BlackObject == nullptr) {
    if (end) end();  // no cover to wait for
    return;
  }
  if (_covered) {
    // Already covering the screen: the show animation will not end again.
    if (end) end();
    return;
  }
  if (end) _showAnimation.push_back(std::move(end));
  BlackObject->SetActive(true);
  m_Animator->SetBool("Show", true);
}

void BlackPage::Hide(std::function<void()> end) {
  if (m_Animator == nullptr || BlackObject == nullptr || !BlackObject->ActiveSelf()) {
    if (end) end();  // nothing is down: open already
    return;
  }
  _covered = false;
  if (end) _hideAnimation.push_back(std::move(end));
  m_Animator->SetBool("Show", false);
}

bool BlackPage::IsBlack() const {
  return m_Animator != nullptr && BlackObject != nullptr && BlackObject->ActiveSelf() &&
         m_Animator->GetBool("Show");
}

void BlackPage::OnAnimationShowEnd() {
  // A Hide during the fade-in turns the curtain round right after this moment of cover.
  _covered = IsBlack();
  RunAll(_showAnimation);
}

void BlackPage::OnAnimationHideEnd() {
  // A Show during the fade-out brings the cover straight back: it stays up for that.
  if (!IsBlack() && BlackObject != nullptr) BlackObject->SetActive(false);
  RunAll(_hideAnimation);
}
