#include "core/GamePlayStarSystem.h"

#include <algorithm>
#include <utility>

#include "core/GamePlayStarSystemUI.h"
#include "host/Log.h"
#include "host/Time.h"

void GamePlayStarSystem::Start() {
  ResetCombo();
  _currentStar = 0;
  if (_ui != nullptr) _ui->SetStarNumber(0);
}

void GamePlayStarSystem::ResetCombo() {
  _currentTimerMax = 0.0f;
  _currentCombo = 0;
  _currentTimer = 0.0f;
  if (_ui != nullptr) _ui->SetCombo(1, 0.0f);
}

void GamePlayStarSystem::Update() {
  if (_currentTimer <= 0.0f) return;
  _currentTimer -= host::Time::DeltaTime();
  if (_currentTimer <= 0.0f) {
    _currentTimer = 0.0f;
    ResetCombo();
  }
}

float GamePlayStarSystem::ComboTime(int32_t n) const {
  if (_comboTimers.empty()) return 0.0f;
  const size_t index = static_cast<size_t>(std::max(n - 1, 0));
  return _comboTimers[std::min(index, _comboTimers.size() - 1)].Time;
}

void GamePlayStarSystem::MakeMove(const host::Vec3& point) {
  const int32_t c = _currentCombo;
  _currentStar += c + 1;
  addStarToBoard(point, c + 1);
  _currentCombo = c + 1;
  const float t = ComboTime(_currentCombo);
  _currentTimer = _currentTimerMax = t;
  if (t <= 0.0f) {
    ResetCombo();  // a step without time closes the chain at once
    return;
  }
  if (_ui != nullptr) _ui->SetCombo(_currentCombo + 1, t);
}

void GamePlayStarSystem::addStarToBoard(const host::Vec3& point, int32_t count) {
  host::Log::Info("Star");
  if (_ui == nullptr) return;
  // The batch's end shows the total as it stood when the batch was earned. Stars of a later
  // batch may already have landed by then; the board never steps back below what it shows.
  const int32_t total = _currentStar;
  _ui->StartRoutine(_ui->ShowStarToBoard(point, count, [ui = _ui, total] {
    if (ui->currentStar < total) ui->SetStarNumber(total);
  }));
}

void GamePlayStarSystem::StarBoardGoZero(float t, std::function<void()> end) {
  if (_ui != nullptr) {
    // From the whole total, stars still on their way included.
    _ui->SetStarNumber(_currentStar);
    _ui->GoToZero(t, std::move(end));
  } else if (end) {
    end();
  }
}
