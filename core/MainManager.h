#pragma once

#include <cstdint>

#include "core/GameMode.h"
#include "core/LevelDataBase.h"
#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class AudioMixer;
}

// The run-wide holder of the game mode, the chosen level and a few counters, and the entry
// point that starts a level, awards coins and returns to the menu.
class MainManager : public host::Behaviour {
 public:
  static MainManager* Instance() { return _instance; }

  // The mode levels are played in, for every part that plays differently by mode. Without a
  // main manager (a part built on its own, before the start-up scene exists) it is Tripple:
  // the mode a new manager starts in when no mode is stored, so such a part plays as a new
  // player's first level does.
  static GameMode CurrentGameMode() {
    return _instance != nullptr ? _instance->CurrentMode : GameMode::Tripple;
  }

  GameMode CurrentMode = GameMode::Tripple;
  int32_t CurrentLevelIndex = 0;
  const LevelDataBase::Level* CurrentLevel = nullptr;
  int32_t BeforeStoreScene = 0;
  int32_t MainMenuState = 0;
  host::AudioMixer* BaseAudioMixer = nullptr;

  // Ad timing values kept for the ad layer; pacing itself lives in the ads manager.
  float AdReward_LastTime = 0.0f;
  float AdReward_Delay = 0.0f;
  int32_t AdReward_Reward = 100;
  float AdForce_LastTime = 0.0f;
  float AdForce_Delay = 0.0f;
  int32_t AdForce_Reward = 50;
  bool ManualCanPlayAds = false;

  // The last chosen mode, stored; setting it does not change CurrentMode. Start reads a value
  // other than 0 or 1 as Normal.
  int32_t CurrentModeInfo() const;
  void SetCurrentModeInfo(int32_t value);
  int32_t PlayGameCount() const;
  void SetPlayGameCount(int32_t value);
  float AudioVolume_Musics() const;
  void SetAudioVolume_Musics(float value);
  float AudioVolume_Sfxs() const;
  void SetAudioVolume_Sfxs(float value);
  float AudioVolume_Dialogues() const;
  void SetAudioVolume_Dialogues(float value);

  // Recomputes the catalogue's next level: one past the last level done.
  void CheckNextLevel();
  // Chooses a level and starts it; an index outside the catalogue throws and changes nothing.
  void PlayLevel(int32_t index);
  void PlayGame();
  // Coins fly from `pos` (world units: screen pixels for a point of the user interface) to the
  // wallet's counter, and the wallet is credited when the first lands.
  void AddCoin(int32_t value, const host::Vec3& pos);
  void AddCoin(int32_t value);
  void LoadMainMenu(int32_t target);
  void LoadMainStore(int32_t contactID) { BeforeStoreScene = contactID; }
  void RefreshAudioMixer();
  bool CanPlayAds() const { return true; }
  void SendStartGameEvent() {}

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  static constexpr const char* CURRENT_MODE_KEY = "CurrentModeInfo";
  static constexpr const char* PLAY_GAME_COUNT_KEY = "PlayGameCount";
  static constexpr int32_t COIN_AWARD_FLIGHT = 5;  // coins that fly for one award

 private:
  static inline MainManager* _instance = nullptr;
};
