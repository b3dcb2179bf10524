#pragma once

#include <cstdint>
#include <memory>

#include "host/Behaviour.h"
#include "host/Event.h"

class StarChestMenuPage;
namespace host {
class Random;
class SceneObject;
class UIText;
}  // namespace host

// The star chest's widget on the menu: the stars towards the next chest ("n/MaxStar") while no
// chest is complete, an open button while one is. The button draws an offer, a coin gift in
// steps of 50 and a number of one power-up, and shows it on the chest page.
class StarChestMenu : public host::Behaviour {
 public:
  static constexpr int32_t COIN_STEP = 50;

  host::UIText* _starChestCount = nullptr;
  host::SceneObject* _starBoardObj = nullptr;
  host::SceneObject* _starOpenButtonObj = nullptr;
  StarChestMenuPage* _page = nullptr;
  std::shared_ptr<host::Random> _random;  // the offers' draws; none: the shared generator

  // Upper bounds excluded; the coin range in steps of COIN_STEP.
  int32_t RandomCoinMin = 1, RandomCoinMax = 5;
  int32_t PowerUpMin = 1, PowerUpMax = 3;

  void OnClickOpenStar();
  void Refresh();

  void Start() override;
  void OnDestroy() override;

 private:
  host::Subscription subscription_;
};
