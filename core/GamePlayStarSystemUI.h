#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Routine.h"

class MovingStar;
namespace host {
class Camera;
class Canvas;
class RectTransform;
class Slider;
class Transform;
class UIText;
}  // namespace host

// The screen part of the star counter: the level's stars on the star board, the multiplier
// the next match earns with a slider that drains while the chain stays open, and the pool of
// stars that fly from a match to the board. The board's number can be counted down (the win
// page runs it to 0). Canvas positions are the canvas's world space, which is screen pixels.
class GamePlayStarSystemUI : public host::Behaviour {
 public:
  // Scene-wired parts (set by the builder before creation); texts and the slider may be absent.
  host::Slider* _comboSlider = nullptr;  // 0..1
  host::UIText* _comboText = nullptr;
  host::UIText* _starBoardText = nullptr;
  host::Canvas* _canvas = nullptr;
  host::Camera* _camera = nullptr;  // the play camera, for match points
  host::Prefab _starTemplate;       // a flying star: a picture with a MovingStar
  std::vector<MovingStar*> _stars;  // the pool, filled at the start
  int32_t starPoolCount = 0;        // scene
  host::Transform* _starParents = nullptr;
  host::RectTransform* _starBoard = nullptr;  // where the stars land
  host::RectTransform* _starComboSliderBase = nullptr;
  // A world place the slider base is pinned over; absent: it stays where the layout put it.
  host::Transform* _starComboPlace = nullptr;

  float currentTimer = 0.0f;  // seconds left on the slider, game time
  float maxTimer = 0.0f;
  int32_t currentStar = 0;  // the number on the board

  // The board's count-down.
  float lerpT = 0.0f;  // seconds counted, game time
  float lerpD = 0.0f;  // seconds the count-down lasts
  float lerpF = 0.0f;  // fraction of the way, last frame
  int32_t lerpStart = 0;
  int32_t lerpTarget = 0;
  bool IsLerp = false;
  std::function<void()> lerpEnd;

  // Seconds of game time between two stars of one batch.
  static constexpr float STAR_INTERVAL = 0.1f;

  void SetStarNumber(int32_t number);
  // Shows "x<number>" and starts the slider full for `time` seconds (empty when 0).
  void SetCombo(int32_t number, float time);
  // Flies `count` stars from the world point `spawnPoint` to the board, one every
  // STAR_INTERVAL; each arrival adds 1 to the board. `end` is called once every star has
  // arrived. A star the pool has no room for does not fly: it counts as arrived at once. Once
  // the board is counted down, the stars still on their way land without adding to it, and
  // their batch's `end` is dropped: the count-down has taken the board over.
  host::Routine ShowStarToBoard(host::Vec3 spawnPoint, int32_t count, std::function<void()> end);
  // A world point as a point of the canvas's world space, where it shows on the screen.
  host::Vec3 worldToUISpace(const host::Vec3& worldPos) const;
  // Counts the board from `start` to `target` over `time` seconds, then calls `_end`. Stars
  // on their way no longer change the board.
  void Lerp(int32_t start, int32_t target, float time, std::function<void()> _end);
  // Counts the board down from what it shows to 0 over `t` seconds, then calls `end`.
  void GoToZero(float t, std::function<void()> end);

  // The first free star of the pool, or null.
  MovingStar* FreeStar() const;
  // The middle of the star board, in the canvas's world space.
  host::Vec3 StarBoardPoint() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Puts the slider base over its world place, kept whole on the screen.
  void PinComboSlider();

  uint32_t _countDowns = 0;  // count-downs started: a batch begun before one is off the board
};
