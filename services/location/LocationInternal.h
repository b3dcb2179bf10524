#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/Event.h"
#include "services/DateTimeUtil.h"

namespace Brindle::Networking {
class Service;
struct ServiceRequestInfo;
}  // namespace Brindle::Networking

namespace Brindle::Location {

// One country look-up: asks the data server through its service call and keeps the answer in
// the preference store until 30 days after the refresh date the server gave; until then it
// answers from the store at once, without a request. Complete receives (country, first
// country ever received); Failed receives (reason, first country ever received), the latter
// empty while none was. Main thread.
class LocationInternal {
 public:
  static constexpr const char* ExpirationTimestampKey = "expirationTimestamp_brLocation";
  static constexpr const char* CachedLocationKey = "cached_brlocation";
  static constexpr const char* CachedInitialLocationKey = "cached_initial_brlocation";
  static constexpr int64_t RENEWAL_PERIOD = 2592000;  // seconds: 30 days after the refresh date

  explicit LocationInternal(std::shared_ptr<Networking::Service> service);
  ~LocationInternal();
  LocationInternal(const LocationInternal&) = delete;
  LocationInternal& operator=(const LocationInternal&) = delete;

  void RequestForLocation();
  std::string ToString() const { return "BRLocation"; }  // its log tag

  // A date and time as the data server writes it, taken as UTC: "yyyy-MM-dd HH:mm:ss", with
  // 'T' for the space, a fraction, a 'Z' or an offset ("+02:00", applied), or the date alone;
  // also "MM/dd/yyyy[ HH:mm:ss]". Nothing for any other text or an impossible date.
  static std::optional<Utility::DateTimeUtil::Date> ParseDate(std::string_view text);

  std::shared_ptr<Networking::Service> Service;
  host::Event<const std::string&, const std::string&> Complete;
  host::Event<const std::string&, const std::string&> Failed;

 private:
  void OnResponse(const Networking::ServiceRequestInfo& info);
  void Fail(const std::string& error);

  // Replies hold it weakly: one that arrives after this look-up is gone touches nothing.
  std::shared_ptr<LocationInternal*> alive_;
};

}  // namespace Brindle::Location
