#pragma once

#include <cstdint>
#include <limits>

#include "host/Behaviour.h"

namespace host {
class SceneObject;
class UIImage;
class UIText;
}  // namespace host

// The lamp and tornado buttons of the play screen. Each is offered from its minimum level of
// the economy table on; below it the button is hidden and a locked plate naming that level
// stands in its place. A press spends one from the stock (preferences, through Informations)
// before the session runs the action; an empty stock opens the shop instead, and a press within
// the cool-down of the last use is ignored.
class PowerUpManager : public host::Behaviour {
 public:
  // Seconds of game time between two uses.
  static constexpr float LAMP_COOL_DOWN = 2.0f;
  static constexpr float TORNADO_COOL_DOWN = 5.0f;
  // What a stock label shows when the stock is empty: a press opens the shop.
  static constexpr const char* EMPTY_STOCK = "+";

  host::SceneObject* LampButtonObj = nullptr;
  host::SceneObject* TornadoButtonObj = nullptr;
  host::UIImage* LampImage = nullptr;
  host::UIImage* TornadoImage = nullptr;
  host::UIText* LampCountText = nullptr;
  host::UIText* TornadoCountText = nullptr;
  host::UIText* LampLevelText = nullptr;
  host::UIText* TornadoLevelText = nullptr;
  // The locked plates shown while a power-up is not offered yet (they hold the level labels).
  host::SceneObject* LampLockedObj = nullptr;
  host::SceneObject* TornadoLockedObj = nullptr;

  bool lampIsAvailble = false;
  bool tornadoIsAvailble = false;
  // Game seconds of the last use; "never" until the first, so the first press of a level is
  // never taken for a second press.
  float lastTimeUsedLamp = -std::numeric_limits<float>::infinity();
  float lastTimeUsedTornado = -std::numeric_limits<float>::infinity();

  // When the level is built: pictures, offers, level labels, stock labels.
  void Init();
  // Buttons and stock labels as the stock and the offers now stand.
  void Refresh();
  void OnLampClick();
  void OnTornadoClick();

 private:
  static void RefreshOne(bool offered, int32_t stock, host::SceneObject* button,
                         host::SceneObject* locked, host::UIText* count);
};
