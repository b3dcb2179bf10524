#pragma once

#include "services/GlobalObserver.h"

namespace Brindle::Location {

// Sent on the message bus when the country look-up completed (from the data server or from
// its cache); the country itself is in LocationFeature.
struct OnLocationRequestCompleteEvent : Observing::BasicObservable<OnLocationRequestCompleteEvent> {
};

}  // namespace Brindle::Location
