/*
 * Keeps the run's chosen level and mode and moves the player between play and menu. PlayLevel
 * records the choice and hands over to PlayGame, which counts the game and loads the play scene;
 * LoadMainMenu goes the other way. The mode, the play count and the volumes live in preferences,
 * while the catalogue supplies the levels and their done flags.
 */
#include "core/MainManager.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "core/Scenes.h"
#include "host/AudioMixer.h"
#include "host/Errors.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "screens/CoinSystem.h"

void MainManager::OnCreate() {
  _instance = this;
}

// Clears the pointer only while it still names this object, so destroying an old manager after a
// newer one registered leaves the newer one in place.
void MainManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void MainManager::Start() {
  const int32_t stored = CurrentModeInfo();
  // The stored value is left alone on the fallback path, so a stored 7 plays as Normal and is
  // warned about again at the next start.
  if (const std::optional<GameMode> mode = GameModeFromValue(stored)) {
    CurrentMode = *mode;
    return;
  }
  // Neither pairs nor triples would build a level with the hole and no bar: play pairs, and
  // leave the stored value to the menu's mode selector.
  host::Log::Warning(fmt::format("Stored game mode {} (\"{}\") is unknown; playing mode Normal.",
                                 stored, CURRENT_MODE_KEY));
  CurrentMode = GameMode::Normal;
}

int32_t MainManager::CurrentModeInfo() const {
  return host::Prefs::GetInt(CURRENT_MODE_KEY, 1);
}
void MainManager::SetCurrentModeInfo(int32_t value) {
  host::Prefs::SetInt(CURRENT_MODE_KEY, value);
}
int32_t MainManager::PlayGameCount() const {
  return host::Prefs::GetInt(PLAY_GAME_COUNT_KEY, 0);
}
void MainManager::SetPlayGameCount(int32_t value) {
  host::Prefs::SetInt(PLAY_GAME_COUNT_KEY, value);
}

float MainManager::AudioVolume_Musics() const {
  return host::Prefs::GetFloat("AudioVolume_Musics");
}
void MainManager::SetAudioVolume_Musics(float v) {
  host::Prefs::SetFloat("AudioVolume_Musics", v);
}
float MainManager::AudioVolume_Sfxs() const {
  return host::Prefs::GetFloat("AudioVolume_Sfxs");
}
void MainManager::SetAudioVolume_Sfxs(float v) {
  host::Prefs::SetFloat("AudioVolume_Sfxs", v);
}
float MainManager::AudioVolume_Dialogues() const {
  return host::Prefs::GetFloat("AudioVolume_Dialogues");
}
void MainManager::SetAudioVolume_Dialogues(float v) {
  host::Prefs::SetFloat("AudioVolume_Dialogues", v);
}

// Gaps are not filled: with only levels 0 and 2 done, the scan ends at 2 and stores 3, skipping
// level 1. With none done, -1 gives 0; with all ten of ten done it stores 10, an index PlayLevel
// refuses.
void MainManager::CheckNextLevel() {
  LevelDataBase& catalogue = LevelDataBase::Instance();
  int32_t lastDone = -1;
  for (size_t i = 0; i < catalogue.Levels.size(); ++i) {
    if (catalogue.Levels[i].IsDone()) lastDone = static_cast<int32_t>(i);
  }
  catalogue.SetCurrentLevel(lastDone + 1);
}

void MainManager::PlayLevel(int32_t index) {
  LevelDataBase& catalogue = LevelDataBase::Instance();
  if (index < 0 || static_cast<size_t>(index) >= catalogue.Levels.size()) {
    throw host::OutOfRangeError("Level index " + std::to_string(index) +
                                " is outside the catalogue of " +
                                std::to_string(catalogue.Levels.size()) + " levels.");
  }
  CurrentLevelIndex = index;
  // Points into the catalogue's vector, so adding levels or replacing the catalogue leaves it
  // dangling until the next PlayLevel.
  CurrentLevel = &catalogue.Levels[static_cast<size_t>(index)];
  PlayGame();
}

void MainManager::PlayGame() {
  // Counted before the scene loads, so calling PlayGame directly to replay the current level
  // counts as another game.
  SetPlayGameCount(host::SaturatingAdd(PlayGameCount(), 1));
  Scenes::Load(SceneEnum::GamePlay, true);
  Invoke(2.0f, [this] { SendStartGameEvent(); });
}

void MainManager::AddCoin(int32_t value, const host::Vec3& pos) {
  // PENDING(coin flight): five coins fly from `pos` to the wallet's counter and credit the wallet
  // when they land; until then the coins arrive at once.
  (void)pos;  // PENDING(coin flight)
  AddCoin(value);
}

void MainManager::AddCoin(int32_t value) {
  // PENDING(merge): the wallet's own AddCoin replaces this; it credits the stand-in wallet.
  CoinSystem::Instance()->Add(value);
}

void MainManager::LoadMainMenu(int32_t target) {
  // Set before the load so that the value is already in place when the menu scene starts.
  MainMenuState = target;
  Scenes::Load(SceneEnum::Menu, true);
}

void MainManager::RefreshAudioMixer() {
  if (BaseAudioMixer == nullptr) return;
  BaseAudioMixer->SetFloat("Music", AudioVolume_Musics());
  BaseAudioMixer->SetFloat("Sfx", AudioVolume_Sfxs());
}
