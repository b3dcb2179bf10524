#pragma once

#include <string>

namespace Brindle {

// The machine's model as the reports give it, read once: the firmware's product name, else the
// processor architecture. It does not identify the player. (The system version is
// SystemInfoUtility's.)
class DeviceDescription {
 public:
  static const std::string& DeviceModel();
};

}  // namespace Brindle
