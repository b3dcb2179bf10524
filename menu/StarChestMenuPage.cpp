/*
 * Walks one offer through showing, opening and paying. Active stores the offer and clears its two
 * flags, OnButtonClick takes the chest and sets opened_, and the claim button, the close button
 * and the back key all end in Leave, which calls Grant before the page closes. Grant reads the
 * flags, so an offer is paid only after opening and once per Active.
 */
#include "menu/StarChestMenuPage.h"

#include <string>

#include "core/GamePlay.h"
#include "core/Informations.h"
#include "core/StarChest.h"
#include "host/Animator.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "screens/CoinSystem.h"
#include "screens/CoinVisualizer.h"

void StarChestMenuPage::OnCreate() {
  Hide();
}

void StarChestMenuPage::Update() {
  if (_lightrect == nullptr) return;
  // The speed is per second, so it is scaled by the frame time: at 45 degrees per second a frame
  // of 0.02 s turns the light by 0.9 degrees.
  const host::Quat turn = host::EulerDegrees(0.0f, 0.0f, _lightRotSpeed * host::Time::DeltaTime());
  _lightrect->SetLocalRotation(_lightrect->LocalRotation() * turn);
}

void StarChestMenuPage::Active(int32_t coin, PowerUp type, int32_t powerUpCount) {
  coinR = coin;
  powerupR = powerUpCount;
  pt = type;
  // The page is used again for each offer: a granted_ left over from the last one would make Grant
  // return without paying.
  opened_ = false;
  granted_ = false;
  Show();
  if (_openButton != nullptr) _openButton->SetActive(true);
  if (_claimButton != nullptr) _claimButton->SetActive(false);
  if (CoinGiftText != nullptr) CoinGiftText->SetText(std::to_string(coin));
  if (PowerGiftText != nullptr) PowerGiftText->SetText(std::to_string(powerUpCount));
  if (_powerUpIconImage != nullptr) {
    const Informations& economy = Informations::Instance();
    _powerUpIconImage->SetSpriteName(type == PowerUp::Lamp ? economy.LampIcon
                                                           : economy.TornadoIcon);
  }
}

void StarChestMenuPage::OnButtonClick() {
  if (cantClick || opened_) return;
  PlayClick();
  if (_openButton != nullptr) _openButton->SetActive(false);
  // From here on Leave pays the offer, even if the claim button has not appeared yet.
  opened_ = true;
  if (StarChest* chest = StarChest::Insance()) chest->OpenChest();
  if (_starChestAnimator != nullptr) _starChestAnimator->SetTrigger("Open");
  if (_lidAnimator != nullptr) _lidAnimator->SetTrigger("Open");
  Invoke(CLAIM_DELAY, [this] {
    if (_claimButton != nullptr && !cantClick) _claimButton->SetActive(true);
  });
}

void StarChestMenuPage::Grant() {
  // Leaving before the chest is opened comes through here too: nothing is paid, and this page has
  // not taken the chest.
  if (!opened_ || granted_) return;
  granted_ = true;
  const Informations& economy = Informations::Instance();
  if (pt == PowerUp::Tornado)
    economy.AddTornado(powerupR);
  else
    economy.AddLamp(powerupR);
  CoinSystem* wallet = CoinSystem::Instance();
  if (wallet == nullptr) return;
  // The flight's callback gets a copy, because coinR may hold another offer's coins by the time
  // this one lands.
  const int32_t coins = coinR;
  CoinVisualizer* flights = CoinVisualizer::Instance();
  // Without a flight there is no landing to wait for, so the wallet is paid directly.
  if (flights == nullptr || _coinPos == nullptr) {
    wallet->Add(coins);
    return;
  }
  // The wallet is paid when the first coin lands, so the counter starts as the coins arrive.
  host::Vec3 from = _coinPos->Position();
  from.z = 0.0f;
  flights->ShowCoin(from, wallet->GetWorldCoinPos(), FLIGHT_COINS, [coins] {
    if (CoinSystem* w = CoinSystem::Instance()) w->Add(coins);
  });
}

void StarChestMenuPage::OnClaimButton() {
  Leave();
}

void StarChestMenuPage::OnCloseClick() {
  // An opened chest is gone: its offer, which the player has seen, is paid rather than lost.
  Leave();
}

void StarChestMenuPage::Leave() {
  if (cantClick) return;
  cantClick = true;
  PlayClick();
  if (_claimButton != nullptr) _claimButton->SetActive(false);
  Grant();
  Close(CLOSE_SECONDS, [this] { Hide(); });
}

bool StarChestMenuPage::OnBackKey() {
  if (!IsShown()) return false;
  OnCloseClick();
  // The key counts as used even when Leave ignores it because the page is already closing.
  return true;
}
