/*
 * Writes the level label and lays out the row once at start, then polls the session's moves after
 * each frame's updates and touches the label on a change.
 */
#include "screens/pages/PlayHud.h"

#include <algorithm>
#include <string>

#include "core/GamePlay.h"
#include "core/MainManager.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/UIText.h"

void PlayHud::Start() {
  const MainManager* manager = MainManager::Instance();
  // The index counts from zero: index 0 reads "Level 1".
  if (LevelText != nullptr && manager != nullptr)
    LevelText->SetText("Level " + std::to_string(manager->CurrentLevelIndex + 1));
  const bool moves = MainManager::CurrentGameMode() == GameMode::Normal;
  if (MovesObj != nullptr) MovesObj->SetActive(moves);
  if (!moves && Clock != nullptr) Clock->SetAnchoredPosition(ClockAlonePosition);
}

void PlayHud::LateUpdate() {
  const GamePlay* session = GamePlay::Instance();
  if (session == nullptr || MovesText == nullptr) return;
  // A negative count shows as 0. The clamp also keeps the value from equalling the initial -1 of
  // shownMoves_, so the first pass writes the label even for 0 moves.
  const int32_t moves = std::max(session->GetMoves(), 0);
  if (moves == shownMoves_) return;
  shownMoves_ = moves;
  MovesText->SetText(std::to_string(moves));
}
