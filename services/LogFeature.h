#pragma once

#include "services/Feature.h"

namespace Brindle {

// Base of the features that send reports to a service. A disabled one creates nothing: its
// reporter is made in Setup, which Init calls only when the feature is enabled. Whether it
// sends depends on the build: by default a development build keeps its reports to itself.
class LogFeature : public Feature {
 public:
  IFeature& Init(IContext* context) override;
  // Switches the feature's logging on and off at run time; the concrete features do it.
  virtual void SetLoggingEnabled(bool enabled) {}

  bool _SendReportsInDebugMode = false;
  bool _SendReportsInReleaseMode = true;

 protected:
  virtual void Setup(IContext* context) = 0;
  bool SendReports() const;
};

}  // namespace Brindle
