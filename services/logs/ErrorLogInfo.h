#pragma once

#include <cstdint>
#include <string>

#include "host/Json.h"

namespace Brindle {

// One error report: what went wrong and where, keyed by its creation time in ticks.
struct ErrorLogInfo {
  int64_t ID = 0;  // ticks since 0001-01-01 UTC (Utility::Ticks)
  std::string DeviceModel;
  std::string Description;
  std::string AdditionalInfo;

  int64_t Key() const { return ID; }
  void SetKey(int64_t key) { ID = key; }
  // "[ErrorLogInfo] ID | DeviceModel | Description | AdditionalInfo " (the final space too).
  std::string ToString() const;
};

// The fields in declaration order, named as the fields.
void to_json(host::Json& json, const ErrorLogInfo& info);
void from_json(const host::Json& json, ErrorLogInfo& info);

}  // namespace Brindle
