#pragma once

#include "host/Errors.h"

namespace Brindle {

// An operation the service layer declares but does not provide.
class NotImplementedError : public host::Error {
 public:
  using host::Error::Error;
};

}  // namespace Brindle
