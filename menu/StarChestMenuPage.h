#pragma once

#include <cstdint>

#include "screens/pages/Page.h"

enum class PowerUp;  // core/GamePlay.h: Lamp = 0, Tornado = 1

namespace host {
class Animator;
class SceneObject;
class Transform;
class UIImage;
class UIText;
}  // namespace host

// The star chest's page: the offer (coins and a number of one power-up), an open button that
// takes the chest and plays its opening, then, 2 s later, a claim button that adds the
// power-ups to the stock and flies the coins to the wallet. Once the chest has been opened the
// offer is the player's: closing the page pays it as the claim would.
class StarChestMenuPage : public Page {
 public:
  static constexpr float CLAIM_DELAY = 2.0f;  // seconds of the chest's opening
  static constexpr int32_t FLIGHT_COINS = 5;  // coins drawn in the flight to the wallet

  host::Animator* _starChestAnimator = nullptr;  // trigger "Open"
  host::Animator* _lidAnimator = nullptr;        // the lid's: trigger "Open"
  host::UIText* CoinGiftText = nullptr;
  host::UIText* PowerGiftText = nullptr;
  host::UIImage* _powerUpIconImage = nullptr;
  host::SceneObject* _openButton = nullptr;
  host::SceneObject* _claimButton = nullptr;
  host::Transform* _coinPos = nullptr;    // where the coin flight starts
  host::Transform* _lightrect = nullptr;  // the spinning light
  float _lightRotSpeed = 45.0f;           // degrees per second

  int32_t coinR = 0;
  int32_t powerupR = 0;
  PowerUp pt{};  // Lamp

  void Active(int32_t coin, PowerUp type, int32_t powerUpCount);
  void OnButtonClick();
  void OnClaimButton();
  void OnCloseClick();
  bool OnBackKey() override;

  // Opened on this page and not paid yet.
  bool IsOfferOpened() const { return opened_ && !granted_; }

  void OnCreate() override;
  void Update() override;

 private:
  // The claim and the close alike: the page closes, paying an opened chest's offer.
  void Leave();
  // Adds the power-ups and flies the coins; once per offer, and only once opened.
  void Grant();
  bool opened_ = false;
  bool granted_ = false;
};
