#pragma once

#include <cstdint>

namespace Brindle {
namespace Analytics {

// The networks an event is addressed to, one bit each.
enum class BRAnalyticsNetworkType : int32_t {
  SessionLog = 1,
  Localytics = 2,
  Tenjin = 4,
  Firebase = 8,
  Facebook = 16,
  All = 31,
  NoTenjin = 27,  // every network but the attribution one
};

constexpr BRAnalyticsNetworkType operator|(BRAnalyticsNetworkType a, BRAnalyticsNetworkType b) {
  return static_cast<BRAnalyticsNetworkType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Whether `mask` addresses a network of type `type` (its bit is set in the mask).
constexpr bool Addresses(BRAnalyticsNetworkType mask, BRAnalyticsNetworkType type) {
  return (static_cast<int32_t>(mask) & static_cast<int32_t>(type)) != 0;
}

}  // namespace Analytics
}  // namespace Brindle
