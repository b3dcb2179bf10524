#pragma once

#include <memory>
#include <string>

#include "host/Event.h"

namespace Brindle::Networking {
class Service;
}

namespace Brindle::Location {

class LocationInternal;

// Connects the look-up to its listeners: a completed look-up reaches OnLocationFetched, is
// announced on the message bus (OnLocationRequestCompleteEvent) and marks IsRequestCompleted;
// a failed one reaches OnLocationFetched with the device region instead, and announces
// nothing. Its state belongs to the running engine. Main thread.
class Location {
 public:
  using FetchedEvent = host::Event<const std::string&, const std::string&>;

  // A new look-up over `service`, replacing the one before.
  static void Init(std::shared_ptr<Networking::Service> service);
  // Does nothing before Init.
  static void RequestForLocation();

  static LocationInternal* _Location();
  static bool IsRequestCompleted();
  // (country, first country ever received)
  static FetchedEvent& OnLocationFetched();

  static void OnRequestComplete(const std::string& location, const std::string& initialLocation);
  static void OnRequestFailed(const std::string& error, const std::string& initialLocation);
};

}  // namespace Brindle::Location
