#include "core/StarChest.h"

#include <algorithm>

#include "host/PrefStore.h"

void StarChest::OnCreate() {
  _instance = this;
}

void StarChest::Start() {
  currentStar = host::Prefs::GetInt(STAR_KEY, 0);
}

void StarChest::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

int32_t StarChest::CompletedChestCount() const {
  return host::Prefs::GetInt(COMPLETED_KEY, 0);
}

void StarChest::SetCompletedChestCount(int32_t value) const {
  host::Prefs::SetInt(COMPLETED_KEY, value);
}

void StarChest::AddStar(int32_t s) {
  const int32_t perChest = std::max(MaxStar, 1);
  currentStar += s;
  // Every chest's worth at once: a big win must not leave a full chest waiting for the next
  // one (the progress would read past its end).
  if (currentStar >= perChest) {
    SetCompletedChestCount(CompletedChestCount() + currentStar / perChest);
    currentStar %= perChest;
  }
  host::Prefs::SetInt(STAR_KEY, currentStar);
}

void StarChest::OpenChest() {
  const int32_t count = CompletedChestCount();
  if (count > 0) SetCompletedChestCount(count - 1);
  OnChangeCompleteChest.Invoke();
}
