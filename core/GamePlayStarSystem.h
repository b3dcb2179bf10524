#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"

class GamePlayStarSystemUI;

// The level's star counter. The n-th match of a chain earns n stars, and a chain stays open
// for its step's time after each match: a chain of n quick matches earns 1 + 2 + ... + n. The
// stars fly from the match point to the board (the screen part); the total is what a win
// hands on to the reward.
class GamePlayStarSystem : public host::Behaviour {
 public:
  // One step of a chain: how long it stays open after a match at this step.
  struct Combo {
    std::string Name;
    float Time = 0.0f;  // seconds, game time
  };

  GamePlayStarSystemUI* _ui = nullptr;  // scene-wired
  std::vector<Combo> _comboTimers;      // scene: step n uses entry n - 1, or the last one
  int32_t _currentCombo = 0;            // matches in the open chain
  float _currentTimer = 0.0f;           // seconds left in the chain, game time
  float _currentTimerMax = 0.0f;
  int32_t _currentStar = 0;  // stars earned in this level

  // A match at the world point `point`.
  void MakeMove(const host::Vec3& point);
  int32_t GetCurrentStar() const { return _currentStar; }
  // Counts the board down to 0 over `t` seconds, then calls `end`.
  void StarBoardGoZero(float t, std::function<void()> end);
  // Seconds a chain stays open after its n-th match (0 with no steps authored).
  float ComboTime(int32_t n) const;

  void Start() override;
  void Update() override;

 private:
  void ResetCombo();
  void addStarToBoard(const host::Vec3& point, int32_t count);
};
