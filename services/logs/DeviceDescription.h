#pragma once

#include <string>

namespace Brindle {

// What the reports say about the machine, read once: the model (the firmware's product name,
// else the processor architecture) and the system version (the kernel release). Neither
// identifies the player.
class DeviceDescription {
 public:
  static const std::string& DeviceModel();
  static const std::string& SystemVersion();
};

}  // namespace Brindle
