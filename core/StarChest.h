#pragma once

#include <cstdint>

#include "host/Behaviour.h"
#include "host/Event.h"

// The star chest's counter: stars won in levels fill it, and every MaxStar of them complete one
// chest that waits, stored, until the player opens it on the menu. It lives for the whole run
// (the win flow adds to it, the menu opens it); the stars towards the next chest and the count
// of completed chests are stored at once on every change.
class StarChest : public host::Behaviour {
 public:
  static constexpr const char* COMPLETED_KEY = "CompletedChestCount";
  static constexpr const char* STAR_KEY = "starSaveData";

  static StarChest* Insance() { return _instance; }

  int32_t MaxStar = 10;  // stars per chest, at least 1
  int32_t currentStar = 0;

  // Raised when a chest is opened (also when none was waiting).
  host::Event<> OnChangeCompleteChest;

  // Adds a won level's stars; every full MaxStar completes a chest, however many the stars fill.
  void AddStar(int32_t s);
  // Takes one completed chest, when there is one, and tells the listeners.
  void OpenChest();

  int32_t CompletedChestCount() const;
  void SetCompletedChestCount(int32_t value) const;
  int32_t GetStar() const { return currentStar; }
  int32_t GetMaxStar() const { return MaxStar; }

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline StarChest* _instance = nullptr;
};
