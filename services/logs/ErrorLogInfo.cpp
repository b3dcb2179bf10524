/*
 * Turns an error report into one line of text and to and from JSON, where both directions must use
 * the same four key names.
 */
#include "services/logs/ErrorLogInfo.h"

#include <fmt/format.h>

namespace Brindle {

std::string ErrorLogInfo::ToString() const {
  return fmt::format("[ErrorLogInfo] {0} | {1} | {2} | {3} ", ID, DeviceModel, Description,
                     AdditionalInfo);
}

void to_json(host::Json& json, const ErrorLogInfo& info) {
  json = host::Json{{"ID", info.ID},
                    {"DeviceModel", info.DeviceModel},
                    {"Description", info.Description},
                    {"AdditionalInfo", info.AdditionalInfo}};
}

// Each at() throws when its key is missing, so an incomplete object is refused; fields read before
// the throw stay overwritten.
void from_json(const host::Json& json, ErrorLogInfo& info) {
  json.at("ID").get_to(info.ID);
  json.at("DeviceModel").get_to(info.DeviceModel);
  json.at("Description").get_to(info.Description);
  json.at("AdditionalInfo").get_to(info.AdditionalInfo);
}

}  // namespace Brindle
