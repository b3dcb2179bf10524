/*
 * Reads the product name from the Linux firmware entry in /sys and falls back on uname's machine
 * name.
 */
#include "services/logs/DeviceDescription.h"

#include <sys/utsname.h>

#include "host/Files.h"

namespace Brindle {
namespace {

utsname Uname() {
  utsname names{};
  if (uname(&names) != 0) names = utsname{};
  return names;
}

std::string Trimmed(std::string text) {
  // Blank text gives npos and is erased from 0, so a product name of only spaces also leads to the
  // fallback.
  const size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

const std::string& DeviceDescription::DeviceModel() {
  static const std::string model = [] {
    std::string product =
        Trimmed(host::Files::ReadText("/sys/devices/virtual/dmi/id/product_name").value_or(""));
    return product.empty() ? std::string(Uname().machine) : product;
  }();
  return model;
}

}  // namespace Brindle
