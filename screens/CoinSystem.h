#pragma once

#include <cstdint>
#include <functional>

#include "host/Engine.h"
#include "host/Math.h"
#include "host/PrefStore.h"
#include "host/Screen.h"

// PENDING(merge): a stand-in for the coin wallet built beside this work; the wallet itself
// (counter, count-up, sounds, refusal feedback) replaces this file. It keeps the balance over
// the preference key "Coin" with Use and Add as the pages call them, and nothing else.
class CoinSystem {
 public:
  static constexpr const char* COIN_PREFS_NAME = "Coin";

  static CoinSystem* Instance() { return &host::Engine::Instance().State<CoinSystem>(); }

  int32_t DefualValue = 10000;

  int32_t Coin() const { return host::Prefs::GetInt(COIN_PREFS_NAME, DefualValue); }
  void SetCoin(int32_t value) { host::Prefs::SetInt(COIN_PREFS_NAME, value); }
  void Add(int32_t value) {
    if (value >= 0) SetCoin(host::SaturatingAdd(Coin(), value));
  }
  // Spends `value` when the balance allows; `onResult` hears the outcome before Use returns.
  void Use(int32_t value, const std::function<void(bool)>& onResult) {
    const bool paid = value >= 0 && Coin() - value >= 0;
    if (paid) SetCoin(Coin() - value);
    if (onResult) onResult(paid);
  }
  // Where coin flights end: the counter, at the top left of the screen.
  host::Vec3 GetWorldCoinPos() const {
    return host::Vec3(80.0f, static_cast<float>(host::Screen::Height()) - 80.0f, 0.0f);
  }
};
