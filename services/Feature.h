#pragma once

#include <string>

#include "services/IFeature.h"

namespace Brindle {

// Base of the authored features: an on/off switch (on unless authored off) and a start.
class Feature : public IFeature {
 public:
  // The feature's type name, for logs.
  virtual std::string ToString() const;
  bool IsEnabled() const override { return _IsEnabled; }
  void SetIsEnabled(bool enabled) override { _IsEnabled = enabled; }

  bool _IsEnabled = true;
};

}  // namespace Brindle
